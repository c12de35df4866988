#pragma once

// libjpeg reports errors through a callback that must not return: it jumps back to the step that
// called the library. Each step is a function of its own that calls setjmp and holds no C++ object
// with a destructor, so the jump skips nothing but C frames.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace JpegErrori {

struct Gestore
{
    jpeg_error_mgr pub;
    std::jmp_buf salto;
    // The data ended before the picture did: a body cut off at its end. A stretch lost from the
    // middle (the entropy data running into the next marker early), a bad code or a restart marker
    // out of place are data errors libjpeg recovers from as every decoder does, showing what the
    // rest of the data holds: they, like the extraneous bytes before a marker that camera files
    // often carry, do not count.
    bool fineAnticipata;
};

inline void esci(j_common_ptr c)
{
    std::longjmp(reinterpret_cast<Gestore *>(c->err)->salto, 1);
}

inline void emetti(j_common_ptr c, int livello)
{
    if (livello < 0 && c->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<Gestore *>(c->err)->fineAnticipata = true;
}

inline void taci(j_common_ptr) {}

// A decompressor whose errors come back as `false` from the step that met them.
struct Decompressore
{
    jpeg_decompress_struct info {};
    Gestore errori {};

    Decompressore()
    {
        info.err = jpeg_std_error(&errori.pub);
        errori.pub.error_exit = esci;
        errori.pub.emit_message = emetti;
        errori.pub.output_message = taci;
        errori.fineAnticipata = false;
        jpeg_create_decompress(&info);
    }
    ~Decompressore() { jpeg_destroy_decompress(&info); }
    Decompressore(const Decompressore &) = delete;
    Decompressore &operator=(const Decompressore &) = delete;
};

} // namespace JpegErrori
