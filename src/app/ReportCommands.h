#pragma once
// "Copier le compte rendu" and "Imprimer le compte rendu...": the report of what the window shows
// (ProfileReport.h) on the clipboard, or through Qt's print preview and print dialogs. The program
// writes no file of its own: a file is written only where the user chooses one in Qt's dialogs.

#include "ProfileReport.h"

class QPrinter;
class QWidget;
class TForm1;

// What the window shows now, with no calculator open: each edit's text as it shows it (typed, or
// its value formatted when it does not hold the focus), each input panel's state, each result
// panel's texts, and the example profile its caption names.
TWindowReading ReadWindow(const TForm1& form);

// The report of the window as it is now, made at `made`, in the user's locale, signed with the
// program's name and version.
TReport WindowReport(const TForm1& form, const QDateTime& made);

// Puts the report on the clipboard as plain text and as HTML.
void CopyReport(const TReport& report);

// Names the document after the report and gives its pages margins of 2 cm (the print dialogs may
// change them).
void PrepareReportPrinter(QPrinter& printer, const TReport& report);

// Lays the report out on the printer's pages and prints it there.
void PrintReport(QPrinter& printer, const TReport& report);

// Qt's print preview of the report, modal to `owner`; its own buttons lead to Qt's print dialog
// (printers, or a PDF file the user names). Returns once it is closed.
void PreviewReport(QWidget* owner, const TReport& report);

// The menu commands: the report of the window, made now, on the clipboard or in the print
// preview. An open calculator holds a number not entered yet, which the window has not judged: it
// is closed first as Escape closes it, so that the report and the window tell the same values.
void CopyWindowReport(TForm1& form);
void PreviewWindowReport(TForm1& form);
