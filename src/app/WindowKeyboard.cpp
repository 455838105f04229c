#include "WindowKeyboard.h"

#include "Unit1.h"

#include <QShortcut>

void BindMarkerKeys(TForm1& form)
{
    for (const TForm1::TMarkerInput& input : form.Inputs()) {
        TCaptionPanel* panel = input.Panel;
        // The same report as a click on the button, so that the window's handler decides.
        new QShortcut(
            kMarkerHelpKey, panel, [panel] { panel->NotifyButtonClick(capHelp); }, Qt::WidgetWithChildrenShortcut);
        new QShortcut(
            kMarkerDefaultKey, panel, [panel] { panel->NotifyButtonClick(capClose); }, Qt::WidgetWithChildrenShortcut);
    }
}
