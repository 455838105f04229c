#include "ReportCommands.h"

#include "ExampleProfiles.h"
#include "SerolisApplication.h"
#include "Unit1.h"
#include "WindowAccessibility.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

namespace {

// Printed in the results' face, at a size a printed page reads well in, with the margins Qt gives a
// document printed on a page that has none.
constexpr int kReportFontPt = 11;
constexpr qreal kPageMarginMm = 20;
constexpr qreal kLayoutDpi = 96;
constexpr qreal kInchM = 0.0254;

// Whether an edit still shows the value a profile set: the profile's value itself, or the value
// its slider's grid turned it into ("SLO" sets 0.14, which becomes 0.1 when it moves the slider).
bool ShowsPresetValue(MarkerKind kind, long double shown, long double preset)
{
    const MarkerDescription& marker = Describe(kind);
    const int position = std::clamp(SliderPositionFor(preset, marker.scale), marker.slider.Min, marker.slider.Max);
    return shown == preset || shown == static_cast<long double>(position) / marker.scale;
}

void CancelDropDowns(TForm1& form)
{
    for (const TForm1::TMarkerInput& input : form.Inputs())
        if (input.Edit->PopupVisible())
            input.Edit->CloseDropDown(false);
}

} // namespace

TWindowReading ReadWindow(const TForm1& form)
{
    TWindowReading reading{};
    ProfileInputs values;
    for (const TForm1::TMarkerInput& input : form.Inputs()) {
        const MarkerKind kind = input.Kind;
        TCalcEdit* edit = input.Edit;
        TCaptionPanel* panel = input.Panel;
        TMarkerReading& marker = reading.Markers[Index(kind)];
        // An edit with the focus shows its text as typed; otherwise, and while its text is empty,
        // it shows its value formatted.
        marker.Shown = edit->Editing() && !edit->text().isEmpty() ? edit->text() : edit->DisplayText();
        marker.Entered = panel->CaptionColor() != kCaptionColorDesigned;
        marker.AlertWords = AlertWords(panel);
        values[kind] = edit->Value();
    }

    for (const TForm1::TResultPanel& result : form.Results())
        reading.Results[Index(result.Category)] = {result.Panel->Caption(), result.FindingText(),
                                                   result.Action->Caption()};

    if (const PresetProfile* profile = FindProfileByCaption(form.windowTitle().toStdString())) {
        reading.Profile = form.windowTitle();
        const ProfileInputs preset{profile->N, profile->A, profile->H, profile->E};
        for (const MarkerKind kind : kAllMarkers)
            if (!ShowsPresetValue(kind, values[kind], preset[kind]))
                reading.ProfileValuesChanged = true;
    }
    return reading;
}

TReport WindowReport(const TForm1& form, const QDateTime& made)
{
    // The window opens with the program's name as its caption.
    return MakeReport(ReadWindow(form), made, QLocale(), kFormCaption, QCoreApplication::applicationVersion());
}

void CopyReport(const TReport& report)
{
    auto* data = new QMimeData;
    data->setText(ReportPlainText(report));
    data->setHtml(ReportHtml(report));
    QGuiApplication::clipboard()->setMimeData(data);
}

void PrintReport(QPrinter& printer, const TReport& report)
{
    // Laid out at a screen's resolution, which the HTML's lengths are written for, on pages of the
    // printer's printable size; printing scales each page up to the printer's resolution. (Laid out
    // at the printer's own, the margins and indents would shrink to nothing.)
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    layoutDevice.setDotsPerMeterX(qRound(kLayoutDpi / kInchM));
    layoutDevice.setDotsPerMeterY(qRound(kLayoutDpi / kInchM));
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setDefaultFont(QFont(ShownFamily(QStringLiteral("Arial")), kReportFontPt));
    document.setHtml(ReportHtml(report));
    document.setPageSize(printer.pageLayout().paintRect(QPageLayout::Inch).size() * kLayoutDpi);
    document.print(&printer);
}

void PrepareReportPrinter(QPrinter& printer, const TReport& report)
{
    printer.setDocName(report.Title);
    printer.setPageMargins(QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                           QPageLayout::Millimeter);
}

void PreviewReport(QWidget* owner, const TReport& report)
{
    QPrinter printer(QPrinter::HighResolution);
    PrepareReportPrinter(printer, report);
    QPrintPreviewDialog dialog(&printer, owner);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { PrintReport(*target, report); });
    dialog.exec();
}

void CopyWindowReport(TForm1& form)
{
    CancelDropDowns(form);
    CopyReport(WindowReport(form, QDateTime::currentDateTime()));
}

void PreviewWindowReport(TForm1& form)
{
    CancelDropDowns(form);
    PreviewReport(&form, WindowReport(form, QDateTime::currentDateTime()));
}
