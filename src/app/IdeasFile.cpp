#include "IdeasFile.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

// GLib names a structure member "signals", which Qt's keywords would turn into a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {

// The part of GIO the ideas file needs. GIO (with the seven libraries it brings) is loaded the
// first time the file is opened, not at every start of the program: linking it in would have
// the loader map and relocate all of them before the window could show, for a command that
// most runs never use. Null members: GIO could not be loaded.
struct TGio {
    decltype(&g_app_info_get_default_for_type) DefaultForType = nullptr;
    decltype(&g_app_info_launch) Launch = nullptr;
    decltype(&g_file_new_for_path) FileForPath = nullptr;
    decltype(&g_list_append) ListAppend = nullptr;
    decltype(&g_list_free) ListFree = nullptr;
    decltype(&g_error_free) ErrorFree = nullptr;
    decltype(&g_object_unref) Unref = nullptr;

    bool Complete() const
    {
        return DefaultForType && Launch && FileForPath && ListAppend && ListFree && ErrorFree && Unref;
    }
};

template <typename T>
void Resolve(void* library, T& function, const char* name)
{
    function = reinterpret_cast<T>(dlsym(library, name));
}

const TGio& Gio()
{
    static const TGio gio = [] {
        TGio loaded;
        // Kept for the rest of the process, as a linked library would be.
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return loaded;
        // GIO's own dependencies (GLib, GObject) answer through its handle.
        Resolve(library, loaded.DefaultForType, "g_app_info_get_default_for_type");
        Resolve(library, loaded.Launch, "g_app_info_launch");
        Resolve(library, loaded.FileForPath, "g_file_new_for_path");
        Resolve(library, loaded.ListAppend, "g_list_append");
        Resolve(library, loaded.ListFree, "g_list_free");
        Resolve(library, loaded.ErrorFree, "g_error_free");
        Resolve(library, loaded.Unref, "g_object_unref");
        return loaded.Complete() ? loaded : TGio{};
    }();
    return gio;
}

// The default application for `type`, started on the local file `path` as its one argument.
// GIO reads the desktop entry (Exec and its field codes, Path, Terminal) and starts the program
// itself; the launch returns once the program is started, without waiting for it. False when
// there is no such application or it could not be started (or GIO is missing).
bool OpenWithDefaultApplication(const char* type, const QString& path)
{
    const TGio& gio = Gio();
    if (!gio.Complete())
        return false;
    GAppInfo* application = gio.DefaultForType(type, FALSE);
    if (!application)
        return false;
    GFile* file = gio.FileForPath(QFile::encodeName(path).constData());
    GList* files = gio.ListAppend(nullptr, file);
    GError* error = nullptr;
    const bool started = gio.Launch(application, files, nullptr, &error) != FALSE;
    if (error)
        gio.ErrorFree(error);
    gio.ListFree(files);
    gio.Unref(file);
    gio.Unref(application);
    return started;
}

} // namespace

QString IdeasFilePath()
{
    return QDir::current().absoluteFilePath(kIdeasFileName);
}

bool OpenIdeasFile()
{
    return OpenWithDefaultApplication(kIdeasFileType, IdeasFilePath());
}
