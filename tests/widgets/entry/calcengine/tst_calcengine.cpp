// The calculator's engine without its key panel: what each key tells, in order, the memory and
// OK keys that the drop-down has no key for, a paste, and beeping switched off.

#include "CalcEngine.h"

#include <QtTest>

namespace {

const NumberText::TFormatSettings& French()
{
    static const NumberText::TFormatSettings settings = NumberText::FrenchFormatSettings();
    return settings;
}

// The events as a line: "T:4" a display text, "D" a value shown, "E" an error, "R" a result,
// "O" OK, "C" cancel, "B" a beep, "M" the memory, "Copy:0" and "Paste".
QString Told(const TCalcEvents& events)
{
    QStringList told;
    for (const TCalcEvent& event : events) {
        const QString text = QString::fromStdU16String(event.Text);
        switch (event.Kind) {
        case TCalcEvent::TextChanged: told << QStringLiteral("T:") + text; break;
        case TCalcEvent::DisplayChanged: told << QStringLiteral("D"); break;
        case TCalcEvent::Error: told << QStringLiteral("E"); break;
        case TCalcEvent::Result: told << QStringLiteral("R"); break;
        case TCalcEvent::Ok: told << QStringLiteral("O"); break;
        case TCalcEvent::Cancel: told << QStringLiteral("C"); break;
        case TCalcEvent::Beep: told << QStringLiteral("B"); break;
        case TCalcEvent::MemoryChanged: told << QStringLiteral("M"); break;
        case TCalcEvent::Copy: told << QStringLiteral("Copy:") + text; break;
        case TCalcEvent::Paste: told << QStringLiteral("Paste"); break;
        }
    }
    return told.join(u' ');
}

// Types all keys but the last; returns what the last one tells.
QString LastKeyTells(TCalcEngine& engine, const QString& keys)
{
    for (qsizetype i = 0; i + 1 < keys.size(); ++i)
        engine.ProcessKey(keys[i].unicode());
    return Told(engine.ProcessKey(keys.back().unicode()));
}

} // namespace

class TestCalcEngine : public QObject
{
    Q_OBJECT

private slots:
    void eachKeyTellsWhatChangedInOrder_data()
    {
        QTest::addColumn<double>("loaded");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("a digit after an operator: the new number's 0, then the digit")
            << 2.5 << "*4" << "T:0 T:4" << "4";
        // clang-format off
        QTest::newRow("Enter computes, shows and finishes") << 2.5 << "*4\r" << "T:10 D R" << "10";
        QTest::newRow("% finishes too: 200 + 10 % is 220") << 0.0 << "200+10%" << "T:220 D R" << "220";
        QTest::newRow("an operator after opening computes nothing") << 2.5 << "+" << "" << "2,5";
        QTest::newRow("1 / 0 =: Error, a beep, the error, then the result") << 0.0 << "1/0=" << "T:Error B E R"
                                                                           << "Error";
        QTest::newRow("in the error, a digit does nothing") << 0.0 << "1/0=7" << "" << "Error";
        QTest::newRow("C leaves the error") << 0.0 << "1/0=c" << "T:0 D" << "0";
        QTest::newRow("the 16th digit: a beep, no text") << 0.0 << "1234567890123456" << "B" << "123456789012345";
        QTest::newRow("the separator: the locale's comma") << 0.0 << "1." << "T:1," << "1,";
        QTest::newRow("Ctrl+C asks for the display to be copied") << 7.0 << "\x03" << "Copy:7" << "7";
        QTest::newRow("Ctrl+V asks for the clipboard") << 7.0 << "\x16" << "Paste" << "7";
        QTest::newRow("a key the calculator has not") << 7.0 << "x" << "" << "7";
        // clang-format on
        // clang-format on
    }
    void eachKeyTellsWhatChangedInOrder()
    {
        QFETCH(double, loaded);
        QFETCH(QString, keys);
        QFETCH(QString, told);
        QFETCH(QString, text);
        TCalcEngine engine(&French);
        engine.Load(loaded);
        QCOMPARE(LastKeyTells(engine, keys), told);
        QCOMPARE(QString::fromStdU16String(engine.Text()), text);
    }

    void memoryOkAndCancel()
    {
        TCalcEngine engine(&French);
        engine.Load(5);
        QCOMPARE(Told(engine.MemoryStore()), QStringLiteral("M"));
        QCOMPARE(Told(engine.MemoryPlus()), QStringLiteral("M"));
        QCOMPARE(engine.Memory(), 10.0);
        engine.ProcessKey(u'C');
        QCOMPARE(Told(engine.MemoryRecall()), QStringLiteral("T:10 D"));
        QCOMPARE(engine.Status(), csValid); // the recalled number can be typed on
        QCOMPARE(Told(engine.MemoryClear()), QStringLiteral("M"));
        QCOMPARE(engine.Memory(), 0.0);

        // OK shows the number as the display reads it; in the error it only beeps.
        engine.ProcessKey(u'1');
        engine.ProcessKey(u',');
        QCOMPARE(Told(engine.Ok()), QStringLiteral("T:101 D O"));
        for (const char16_t key : u"1/0=")
            if (key)
                engine.ProcessKey(key);
        QCOMPARE(Told(engine.Ok()), QStringLiteral("B"));
        QCOMPARE(Told(engine.MemoryStore()), QString());
        QCOMPARE(Told(engine.Cancel()), QStringLiteral("C"));
    }

    void pasteReadsANumberOrShowsZero_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("a number") << "12,5" << "12,5";
        // clang-format off
        QTest::newRow("the currency symbol and blanks dropped") << " 12,5 € " << "12,5";
        QTest::newRow("no number") << "abc" << "0";
        QTest::newRow("beyond the double range") << "1E999" << "0";
        QTest::newRow("nothing: nothing changes") << "" << "3";
        // clang-format on
        // clang-format on
    }
    void pasteReadsANumberOrShowsZero()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        TCalcEngine engine(&French);
        engine.Load(3);
        engine.PasteText(pasted.toStdU16String());
        QCOMPARE(QString::fromStdU16String(engine.Text()), text);
        QCOMPARE(engine.Status(), csFirst);
    }

    void loadReadsTheEditsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("as the edit writes it, digits grouped") << QString::fromUtf16(u"1\u202F234,5") << "1234,5";
        // clang-format off
        QTest::newRow("an empty edit") << "" << "0";
        QTest::newRow("no number") << "abc" << "0";
        QTest::newRow("beyond the double range") << "1E999" << "0";
        // clang-format on
        // clang-format on
    }
    void loadReadsTheEditsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TCalcEngine engine(&French);
        for (const char16_t key : u"7+")
            if (key)
                engine.ProcessKey(key);
        engine.LoadText(text.toStdU16String());
        QCOMPARE(QString::fromStdU16String(engine.Text()), shown);
        // Ready for a new number, the pending "+" dropped.
        QCOMPARE(engine.Status(), csFirst);
        QCOMPARE(engine.Operator(), u'=');
    }

    void noBeepsWhenBeepingIsOff()
    {
        TCalcEngine engine(&French);
        engine.SetBeepOnError(false);
        engine.Load(0);
        QCOMPARE(LastKeyTells(engine, QStringLiteral("1/0=")), QStringLiteral("T:Error E R"));
        QCOMPARE(Told(engine.Ok()), QString());
    }
};

QTEST_APPLESS_MAIN(TestCalcEngine)
#include "tst_calcengine.moc"
