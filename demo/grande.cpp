#include "generatore.h"

Uscita pianoGrande(const Contenuto &c)
{
    return pianoDemo(c);
}
