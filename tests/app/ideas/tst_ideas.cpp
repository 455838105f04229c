// "Boîte à Idées" hands the ideas file to the user's default plain-text editor. The test process
// gets a desktop of its own before anything reads it: a recording editor (a small script with a
// desktop entry) set as the text/plain default in its mimeapps.list, and no system-wide entries.

#include "Application.h"
#include "IdeasFile.h"
#include "Unit1.h"
#include "UrlRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

const QString kEditorEntry = QStringLiteral("serolis-test-editor.desktop");

bool WriteFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// The desktop the test runs on, set up before the application object exists.
struct TTestDesktop {
    QTemporaryDir Root;
    QString Calls; // one file per start of the editor: its arguments, one a line

    TTestDesktop()
    {
        const QDir root(Root.path());
        for (const char* folder : {"config", "data/applications", "empty", "calls", "work"})
            root.mkpath(QLatin1String(folder));
        Calls = root.filePath(QStringLiteral("calls"));
        const QString editor = root.filePath(QStringLiteral("record-editor"));
        WriteFile(editor, QByteArrayLiteral("#!/bin/sh\n"
                                            "printf '%s\\n' \"$@\" > \"$0.part\"\n"
                                            "mv \"$0.part\" ")
                              + QFile::encodeName(Calls) + QByteArrayLiteral("/$$\n"));
        QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteFile(root.filePath(QStringLiteral("config/mimeapps.list")),
                  "[Default Applications]\ntext/plain=" + kEditorEntry.toUtf8() + "\n");
        WriteEntry(QString());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root.filePath(QStringLiteral("empty"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root.filePath(QStringLiteral("empty"))));
    }

    // The editor's desktop entry, with `extra` lines; the Exec line names the recording editor.
    void WriteEntry(const QString& extra, const QString& program = QStringLiteral("record-editor"))
    {
        const QString exec = QDir(Root.path()).filePath(program);
        WriteFile(QDir(Root.path()).filePath(QStringLiteral("data/applications/") + kEditorEntry),
                  ("[Desktop Entry]\nType=Application\nName=Recording editor\nExec=" + exec
                   + " %f\nMimeType=text/plain;\n" + extra)
                      .toUtf8());
    }

    // Every start of the editor so far, each the list of its arguments.
    QList<QStringList> Starts() const
    {
        QList<QStringList> starts;
        const QDir calls(Calls);
        for (const QString& name : calls.entryList(QDir::Files)) {
            if (name.endsWith(QLatin1String(".part")))
                continue;
            QFile file(calls.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                starts << QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        }
        return starts;
    }
};

TTestDesktop* gDesktop = nullptr;

} // namespace

class TestIdeas : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ctrlIHandsTheFileToTheDefaultEditor_data();
    void ctrlIHandsTheFileToTheDefaultEditor();
    void noEditorOrOneThatCannotStartShowsNothing_data();
    void noEditorOrOneThatCannotStartShowsNothing();

private:
    void PressCtrlI();
    void ExpectNothingShown();

    std::unique_ptr<QTemporaryDir> FWork;
    std::unique_ptr<TForm1> F;
    std::unique_ptr<TUrlRecorder> FUrls;
    QStringList FReports;
    QStringList FBoxes; // texts of the modal boxes that came up, each closed at once
    QTimer FBoxCloser;
    Application::TErrorDisplay FPreviousDisplay;
    QString FPreviousDir;
};

void TestIdeas::init()
{
    gDesktop->WriteEntry(QString());
    for (const QString& name : QDir(gDesktop->Calls).entryList(QDir::Files))
        QFile::remove(QDir(gDesktop->Calls).filePath(name));
    // The program runs somewhere else than where it was started from: the file is looked for
    // in the working directory it has now.
    FPreviousDir = QDir::currentPath();
    FWork = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(FWork->path()));
    FReports.clear();
    FPreviousDisplay = Application::SetErrorDisplay([this](const QString& text) { FReports << text; });
    FBoxes.clear();
    FBoxCloser.setInterval(20);
    connect(&FBoxCloser, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            const auto* message = qobject_cast<QMessageBox*>(box);
            FBoxes << (message ? message->text() : box->windowTitle());
            box->reject();
        }
    });
    FBoxCloser.start();
    FUrls = std::make_unique<TUrlRecorder>();
    F = CreateMainWindow();
    F->show();
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.get()));
    F->edit_afp->setFocus();
}

void TestIdeas::cleanup()
{
    FBoxCloser.stop();
    FBoxCloser.disconnect();
    F.reset();
    FUrls.reset();
    Application::SetErrorDisplay(FPreviousDisplay);
    QDir::setCurrent(FPreviousDir);
    FWork.reset();
}

void TestIdeas::PressCtrlI()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
}

void TestIdeas::ExpectNothingShown()
{
    QCoreApplication::processEvents();
    QVERIFY2(FBoxes.isEmpty(), qPrintable(FBoxes.join(u'|')));
    QVERIFY(!QApplication::activeModalWidget());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(window == F.get() || !window->isVisible(), qPrintable(window->metaObject()->className()));
    QVERIFY(FReports.isEmpty());
    QVERIFY(FUrls->Urls.isEmpty()); // nothing goes to the desktop's opener either
}

void TestIdeas::ctrlIHandsTheFileToTheDefaultEditor_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("no ideas file yet") << false;
    QTest::newRow("an ideas file") << true;
}

void TestIdeas::ctrlIHandsTheFileToTheDefaultEditor()
{
    QFETCH(bool, exists);
    const QString path = QDir(QDir::currentPath()).absoluteFilePath(QStringLiteral("serolis.txt"));
    if (exists)
        QVERIFY(WriteFile(path, "idée 1\n"));
    QVERIFY(OpenIdeasFile());
    QTRY_COMPARE_WITH_TIMEOUT(gDesktop->Starts().size(), 1, 10000);
    PressCtrlI();
    QTRY_COMPARE_WITH_TIMEOUT(gDesktop->Starts().size(), 2, 10000);
    QCOMPARE(gDesktop->Starts(), (QList<QStringList>{{path}, {path}}));
    ExpectNothingShown();
    // The program writes nothing: no file appears, an existing one is left as it was.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden),
             exists ? QStringList{"serolis.txt"} : QStringList{});
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("idée 1\n"));
    }
}

void TestIdeas::noEditorOrOneThatCannotStartShowsNothing_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("program");
    QTest::newRow("no editor: its program is missing") << QString() << QStringLiteral("no-such-editor");
    QTest::newRow("an editor that cannot start: its folder is missing")
        << QStringLiteral("Path=/nonexistent/serolis-test\n") << QStringLiteral("record-editor");
}

void TestIdeas::noEditorOrOneThatCannotStartShowsNothing()
{
    QFETCH(QString, extra);
    QFETCH(QString, program);
    gDesktop->WriteEntry(extra, program);
    // The launch answers once the editor is started or refused: refused here, so none can start
    // later, and what follows is checked once the attempt is over.
    QVERIFY(!OpenIdeasFile());
    PressCtrlI();
    ExpectNothingShown();
    QVERIFY(gDesktop->Starts().isEmpty());
    QVERIFY(QDir::current().entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The window goes on as before.
    QTest::keyClick(F->edit_afp, Qt::Key_2);
    QCOMPARE(F->edit_afp->text(), QStringLiteral("2"));
}

int main(int argc, char* argv[])
{
    TTestDesktop desktop;
    gDesktop = &desktop;
    QApplication application(argc, argv);
    TestIdeas test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ideas.moc"
