#include "SerolisApplication.h"

#include "Application.h"
#include "IconFiles.h"
#include "QtCatalogue.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <dlfcn.h>
#include <thread>

namespace {

// The font system's configuration (fontconfig's files, and the caches of every installed font)
// is read the first time a font is asked for: some 24 million instructions, close to half of
// the start-up, that the window's first text has to wait for. It is read on a thread of its own
// from before the application object is made, while the application loads its plugins and
// connects to the desktop; the window waits for it before it asks for its first font.
class TFontSetUp
{
public:
    void Start()
    {
        if (FThread.joinable() || FDone)
            return;
        // Through the library Qt's own font database loads, when there is one.
        using TInit = int (*)();
        const auto init = reinterpret_cast<TInit>(dlsym(RTLD_DEFAULT, "FcInit"));
        if (!init)
            return;
        FThread = std::thread([init] { init(); });
    }
    void Await()
    {
        if (FThread.joinable())
            FThread.join();
        FDone = true;
    }
    ~TFontSetUp() { Await(); }

private:
    std::thread FThread;
    bool FDone = false;
};

TFontSetUp& FontSetUp()
{
    static TFontSetUp setUp;
    return setUp;
}

int& StartingFontSetUp(int& argc)
{
    FontSetUp().Start();
    return argc;
}

} // namespace

void AwaitFontSetUp()
{
    FontSetUp().Await();
}

TSerolisApplication::TSerolisApplication(int& argc, char** argv)
    : QApplication(StartingFontSetUp(argc), argv)
{
    setApplicationName(Application::Title());
    setApplicationVersion(QStringLiteral(SEROLIS_VERSION));
    setDesktopFileName(QString::fromLatin1(kDesktopEntryName));
    setWindowIcon(ProgramIcon());
    DeclareFontSubstitutes();
    InstallQtCatalogue(*this, QLocale::system());
}

bool TSerolisApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Application::HandleException(error);
    } catch (...) {
        Application::ShowErrorReport(QStringLiteral("Erreur inconnue"));
    }
    return false;
}

QIcon ProgramIcon()
{
    // The embedded pictures sit in folders named after their size ("48x48"); they are read
    // only when a size is asked for.
    QList<TIconFile> files;
    const QDir sizes(QStringLiteral(":/icons/hicolor"));
    for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QStringList sides = size.split(u'x');
        bool wide = false, high = false;
        const int width = sides.size() == 2 ? sides[0].toInt(&wide) : 0;
        const int height = sides.size() == 2 ? sides[1].toInt(&high) : 0;
        if (!wide || !high)
            continue;
        files.append({sizes.filePath(size + QStringLiteral("/apps/serolis.png")), QSize(width, height)});
    }
    return QIcon::fromTheme(QString::fromLatin1(kDesktopEntryName), IconFromFiles(files));
}

void DeclareFontSubstitutes()
{
    // "MS Sans Serif" is a narrow bitmap face of Windows; Liberation Sans, metric-compatible with
    // Arial, is the nearest outline face at its small sizes. Without a substitute the font system
    // falls back on a much wider face.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

QString ShownFamily(const QString& family)
{
    AwaitFontSetUp();
    // Asked by its name, a face that is not installed costs the font system a search for
    // fallbacks of that name before it takes the stand-in; named as installed, it costs none.
    const QStringList installed = QFontDatabase::families();
    auto find = [&installed](const QString& name) -> QString {
        for (const QString& candidate : installed) {
            // A family made by several foundries is listed once per foundry, "Name [Foundry]".
            const qsizetype foundry = candidate.indexOf(QLatin1String(" ["));
            const QString bare = foundry < 0 ? candidate : candidate.left(foundry);
            if (bare.compare(name, Qt::CaseInsensitive) == 0)
                return bare;
        }
        return {};
    };
    if (const QString found = find(family); !found.isEmpty())
        return found;
    for (const QString& standIn : QFont::substitutes(family))
        if (const QString found = find(standIn); !found.isEmpty())
            return found;
    return family;
}
