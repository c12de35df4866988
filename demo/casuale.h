#pragma once

#include <QString>
#include <cstdint>

// A small deterministic generator: the same seed gives the same pictures on every run and every
// machine (qHash and std::random_device are seeded per process, so neither is used here).
class Casuale
{
public:
    explicit Casuale(std::uint64_t seme) : m_stato(seme ^ 0x9E3779B97F4A7C15ull) {}
    explicit Casuale(const QString &seme) : Casuale(impronta(seme)) {}

    std::uint64_t prossimo()
    {
        std::uint64_t z = (m_stato += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double reale() { return double(prossimo() >> 11) * (1.0 / 9007199254740992.0); }
    double tra(double a, double b) { return a + (b - a) * reale(); }
    int intero(int a, int b) { return a + int(prossimo() % std::uint64_t(b - a + 1)); } // [a, b]

    // FNV-1a over the UTF-16 text: stable across runs, unlike qHash.
    static std::uint64_t impronta(const QString &testo)
    {
        std::uint64_t h = 1469598103934665603ull;
        for (QChar c : testo) {
            h ^= c.unicode();
            h *= 1099511628211ull;
        }
        return h;
    }

private:
    std::uint64_t m_stato;
};
