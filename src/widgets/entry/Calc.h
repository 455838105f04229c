#pragma once
// The four-function calculator that drops down under a numeric edit. It has no display of its
// own: the edit shows its display text. Its arithmetic is the engine's (CalcEngine.h); the key
// panel draws the keys, hands them to the engine and shows what the engine says.

#include "CalcEngine.h"
#include "ComboEdit.h"
#include "ExPanel.h"
#include "SpeedButton.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

// clang-format off
enum TCalcBtnKind : std::uint8_t {
    cbNone,
    cbNum0, cbNum1, cbNum2, cbNum3, cbNum4, cbNum5, cbNum6, cbNum7, cbNum8, cbNum9,
    cbSgn, cbDcm, cbDiv, cbMul, cbSub, cbAdd, cbSqr, cbPcnt, cbRev, cbEql, cbBck, cbClr,
    cbMP, cbMS, cbMR, cbMC, cbOk, cbCancel,
};
// clang-format on

enum TCalcPanelLayout : std::uint8_t { clDialog, clPopup };

// What a screen reader hears when the calculator opens, with its display.
inline const QString kCalculatorOpened = QStringLiteral("Calculatrice ouverte : %1");

// One key of the calculator.
class TCalcButton : public TSpeedButton
{
    Q_OBJECT

public:
    TCalcButton(QWidget* parent, TCalcBtnKind kind);
    TCalcBtnKind Kind() const { return FKind; }
    // The caption colour of a key of this kind.
    static TColor KeyButtonFontColor(TCalcBtnKind kind);

protected:
    void changeEvent(QEvent* event) override;

private:
    TCalcBtnKind FKind;
    bool FFontChanging = false;
};

// The key panel: the keys, and the calculator's state machine behind them.
class TCalculatorPanel : public TExPanel
{
    Q_OBJECT

public:
    using TCalcKeyEvent = std::function<void(QObject* sender, char16_t& key)>;

    TCalculatorPanel(QWidget* parent, TCalcPanelLayout layout);

    // A key typed elsewhere: the matching key is pressed visibly, else the key is processed.
    void CalcKeyPress(QObject* sender, char16_t& key);
    void ProcessKey(char16_t key);
    // A key's click.
    void KeyButtonClicked(TCalcBtnKind kind);
    TCalcButton* FindKeyButton(char16_t key) const;
    TCalcButton* KeyButton(TCalcBtnKind kind) const;
    const QList<TCalcButton*>& Keys() const { return FKeys; }

    void Copy();
    void Paste();
    // 0 in csError; otherwise the display text as a number.
    double DisplayValue() const { return FEngine.DisplayValue(); }
    // Shows the value with the precision's significant digits. A value beyond the double range
    // is not a number the display can show: it is an error.
    void SetDisplayValue(double value);
    // The display text, as shown so far.
    QString Text() const { return FText; }

    const TCalcEngine& Engine() const { return FEngine; }
    TCalcState Status() const { return FEngine.Status(); }
    char16_t Operator() const { return FEngine.Operator(); }
    double Operand() const { return FEngine.Operand(); }
    double Memory() const { return FEngine.Memory(); }
    int Precision() const { return FEngine.Precision(); }
    void SetPrecision(int precision) { FEngine.SetPrecision(precision); }
    bool BeepOnError() const { return FEngine.BeepOnError(); }
    void SetBeepOnError(bool on) { FEngine.SetBeepOnError(on); }
    // Off: keys drawn in the older, outlined style.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool on);
    // A label or edit box that shows every display text.
    QWidget* Control() const { return FControl; }
    void SetControl(QWidget* control) { FControl = control; }
    // How long a key typed on the keyboard stays drawn pressed.
    int KeyPressPauseMs() const { return FKeyPressPauseMs; }
    void SetKeyPressPauseMs(int ms) { FKeyPressPauseMs = ms; }

    TNotifyEvent OnOkClick;
    TNotifyEvent OnCancelClick;
    TNotifyEvent OnResultClick;
    TNotifyEvent OnError;
    TNotifyEvent OnTextChange;
    TNotifyEvent OnDisplayChange;
    TCalcKeyEvent OnCalcKey;

protected:
    virtual void NotifyTextChanged();
    void ChangeText(const QString& text);
    void Beep() const;
    void UpdateMemoryMark();
    // Shows what the engine says, event by event, each text as it came; false once a handler has
    // freed the panel (nothing of it is touched after that).
    bool Play(const TCalcEvents& events);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TPopupCalculator;

    void CreateKeys();

    TCalcEngine FEngine;
    // The display text as the panel has shown it: the engine's, reached event by event.
    QString FText = QStringLiteral("0");
    QWidget* FMemoryPanel = nullptr;
    QWidget* FMemoryLabel = nullptr;
    QWidget* FControl = nullptr;
    bool FCtl3D = true;
    int FKeyPressPauseMs = 20;
    QList<TCalcButton*> FKeys;
};

// The key panel used inside the drop-down.
class TLocCalculator : public TCalculatorPanel
{
    Q_OBJECT

public:
    explicit TLocCalculator(QWidget* parent);
};

// The drop-down window of the numeric edit.
class TPopupCalculator : public TPopupWindow
{
    Q_OBJECT

public:
    explicit TPopupCalculator(TCustomComboEdit* editor);

    TLocCalculator* CalcPanel() const { return FCalcPanel; }

    DropDownValue ReadDropDownValue() override;
    void LoadDropDownValue(const DropDownValue& value) override;
    QString GetPopupText() const override;
    void KeyPress(char16_t key) override;
    void ShowAt(QPoint origin) override;

private:
    void AcceptResult();
    void RepaintOnTextChange();

    TLocCalculator* FCalcPanel;
};
