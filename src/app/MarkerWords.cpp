#include "MarkerWords.h"

#include <array>

const TMarkerWords& MarkerWords(MarkerKind kind)
{
    static const std::array<TMarkerWords, kMarkerCount> words = {{
        {QStringLiteral("Triplo-Test"), QStringLiteral("1/"), QString(), QStringLiteral("Triplo-Test, risque 1/N")},
        {QStringLiteral("AFP"), QString(), QStringLiteral(" MoM"), QStringLiteral("AFP (MoM)")},
        {QStringLiteral("Bêta-HCG"), QString(), QStringLiteral(" MoM"), QStringLiteral("Bêta-HCG (MoM)")},
        {QStringLiteral("Estriol"), QString(), QStringLiteral(" MoM"), QStringLiteral("Estriol (MoM)")},
    }};
    return words[Index(kind)];
}
