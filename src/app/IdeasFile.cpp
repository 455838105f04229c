#include "IdeasFile.h"

#include <QDir>
#include <QFile>

// GLib names a structure member "signals", which Qt's keywords would turn into a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {

// The default application for `type`, started on the local file `path` as its one argument.
// GIO reads the desktop entry (Exec and its field codes, Path, Terminal) and starts the program
// itself; the launch returns once the program is started, without waiting for it. False when
// there is no such application or it could not be started.
bool OpenWithDefaultApplication(const char* type, const QString& path)
{
    GAppInfo* application = g_app_info_get_default_for_type(type, FALSE);
    if (!application)
        return false;
    GFile* file = g_file_new_for_path(QFile::encodeName(path).constData());
    GList* files = g_list_append(nullptr, file);
    GError* error = nullptr;
    const bool started = g_app_info_launch(application, files, nullptr, &error) != FALSE;
    if (error)
        g_error_free(error);
    g_list_free(files);
    g_object_unref(file);
    g_object_unref(application);
    return started;
}

} // namespace

QString IdeasFilePath()
{
    return QDir::current().absoluteFilePath(kIdeasFileName);
}

void OpenIdeasFile()
{
    // A missing or failing editor is the desktop's business, as a failed shell request is.
    (void)OpenWithDefaultApplication(kIdeasFileType, IdeasFilePath());
}
