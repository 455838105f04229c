#pragma once
// How the program names each marker in words, written in the report and spoken by screen readers.

#include "ProfileTypes.h"

#include <QString>

struct TMarkerWords {
    QString Name;      // the marker, short: "AFP"
    QString Before;    // written before a value: "1/" for the risk 1/N
    QString Unit;      // after a value, with its space: " MoM"
    QString FieldName; // its slider and its edit: the marker and what its value is ("AFP (MoM)")
};

const TMarkerWords& MarkerWords(MarkerKind kind);

// An input panel's alert state in words: "normal", "élevé", "bas", "très bas".
QString AlertWords(MarkerAlert alert);
