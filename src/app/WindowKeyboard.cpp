#include "WindowKeyboard.h"

#include "Unit1.h"

#include <QShortcut>

void BindMarkerKeys(TForm1& form)
{
    for (TCaptionPanel* panel : {form.panel_triplo, form.panel_afp, form.panel_hcg, form.panel_E3}) {
        // The same report as a click on the button, so that the window's handler decides.
        new QShortcut(kMarkerHelpKey, panel, [panel] { panel->NotifyButtonClick(capHelp); },
                      Qt::WidgetWithChildrenShortcut);
        new QShortcut(kMarkerDefaultKey, panel, [panel] { panel->NotifyButtonClick(capClose); },
                      Qt::WidgetWithChildrenShortcut);
    }
}
