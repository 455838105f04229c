/*
 * Names the markers and alert states in French words: each marker's words come from a fixed table
 * built on first call and indexed by Index(kind), so its rows must follow that order.
 */
#include "MarkerWords.h"

#include <array>

const TMarkerWords& MarkerWords(MarkerKind kind)
{
    // Only the triple test has a prefix, its risk written 1/N with no unit; the three other
    // markers are written as MoM values.
    static const std::array<TMarkerWords, kMarkerCount> words = {{
        {QStringLiteral("Triplo-Test"), QStringLiteral("1/"), QString(), QStringLiteral("Triplo-Test, risque 1/N")},
        {QStringLiteral("AFP"), QString(), QStringLiteral(" MoM"), QStringLiteral("AFP (MoM)")},
        {QStringLiteral("Bêta-HCG"), QString(), QStringLiteral(" MoM"), QStringLiteral("Bêta-HCG (MoM)")},
        {QStringLiteral("Estriol"), QString(), QStringLiteral(" MoM"), QStringLiteral("Estriol (MoM)")},
    }};
    return words[Index(kind)];
}

QString AlertWords(MarkerAlert alert)
{
    switch (alert) {
    case MarkerAlert::High: return QStringLiteral("élevé");
    case MarkerAlert::Low: return QStringLiteral("bas");
    case MarkerAlert::VeryLow: return QStringLiteral("très bas");
    // Normal, and any value the switch does not list, fall through to "normal".
    case MarkerAlert::Normal: break;
    }
    return QStringLiteral("normal");
}
