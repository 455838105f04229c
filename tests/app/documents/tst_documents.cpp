/*
 * Checks the table of reference documents against the bibliography menu and against what the
 * program hands to the desktop. Each entry's address must be an http address with a host, must
 * match the published path and query where a row gives one, and must come back unchanged through
 * QUrl. The table's entries must be exactly the leaves under the menu, in menu order. OpenDocument
 * must pass each address on byte for byte, take a bare name as a file of the working directory,
 * and open nothing for an empty string. Each OpenDocument test creates a TUrlRecorder before the
 * call and reads its Urls afterwards.
 */
#include "MenuTree.h"
#include "ReferenceDocuments.h"
#include "UrlRecorder.h"
#include "jc32_ini.h"

#include <QDir>
#include <QGuiApplication>
#include <QtTest>

class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void addressesCarryThePublishedPathAndQuery_data();
    void addressesCarryThePublishedPathAndQuery();
    void everyDocumentEntryOfTheMenusHasItsDocument();
    void openDocumentHandsTheExactEncodedAddress();
    void openDocumentTakesAPlainNameAsAFileOfTheWorkingDirectory();
    void openDocumentWithAnEmptyAddressOpensNothing();
};

// Each row pairs a menu entry name with the path and query expected after the host. An empty
// pathAndQuery skips only the path comparison, not the scheme, host and round-trip checks.
void TestDocuments::addressesCarryThePublishedPathAndQuery_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("pathAndQuery"); // empty: the address is ours to choose

    // Builds the Disease_Search.php path shared by the orphanet rows from the four parts that
    // vary. The title goes in twice, under the disease-group key and as title. For T13 it yields
    // data_id=337, diseaseGroup=trisomie-13, diseaseType=Pat and title Trisomie-13.
    const auto orphanet = [](const char* id, const char* group, const char* type, const char* title) {
        return QByteArray("/consor/www/cgi-bin/Disease_Search.php?lng=FR&data_id=") + id
               + "&Disease_Disease_Search_diseaseGroup=" + group + "&Disease_Disease_Search_diseaseType=" + type
               + "&Maladie%28s%29/groupes%20de%20maladies=" + title + "&title=" + title
               + "&search=Disease_Search_Simple";
    };
    // The first row is written out whole, as published, so that the pattern above is checked too.
    QTest::newRow("AFP deficiency") << "mnu_DEFAFP"
                                    << QByteArray(
                                           "/consor/www/cgi-bin/"
                                           "Disease_Search.php?lng=FR&data_id=17784&Disease_Disease_Search_"
                                           "diseaseGroup=AFP&Disease_Disease_Search_diseaseType=Gen&Maladie%28s%29/"
                                           "groupes%20de%20maladies=Deficit-congenital-en-alpha-foetoproteine&title="
                                           "Deficit-congenital-en-alpha-foetoproteine&search=Disease_Search_Simple");
    QTest::newRow("ichthyosis") << "mnu_ICHTYOSE"
                                << orphanet("20534", "ichtyose-X", "Pat", "Ichtyose-syndromique-liee-a-l-X");
    QTest::newRow("T13") << "mnu_T13" << orphanet("337", "trisomie-13", "Pat", "Trisomie-13");
    QTest::newRow("T16") << "mnu_T16" << orphanet("1236", "trisomie-16", "Pat", "Trisomie-16-en-mosaique");
    QTest::newRow("T21") << "mnu_T21" << orphanet("116", "trisomie-21", "Pat", "Trisomie-21");
    QTest::newRow("T18") << "mnu_T18" << orphanet("339", "trisomie-18", "Pat", "Trisomie-18");
    QTest::newRow("triploidy") << "mnu_TRIPLOIDIE" << orphanet("1232", "triploidie", "Pat", "Triploidie");
    QTest::newRow("SLO") << "mnu_SLO" << orphanet("3574", "Smith-Lemli-Opitz", "Pat", "Syndrome-de-Smith-Lemli-Opitz");
    QTest::newRow("Williams") << "mnu_WILLIAMS" << orphanet("145", "Williams", "Pat", "Syndrome-de-Williams");
    QTest::newRow("HELLP") << "HELPP1" << QByteArray();
    QTest::newRow("IUGR recommendations") << "RCIU1" << QByteArray("/data/RCP/CNGOF_2013_FINAL_RPC_rciu.pdf");
    QTest::newRow("course of action") << "CAT1" << QByteArray();
    QTest::newRow("atypical marker") << "Marqueuratypique1" << QByteArray();
    QTest::newRow("Biomnis T21") << "InfoBiomnis1" << QByteArray("/referentiel/liendoc/precis/TRISOMIE-21.pdf");
}

void TestDocuments::addressesCarryThePublishedPathAndQuery()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, pathAndQuery);
    // FindReferenceDocument gives null for names that are not document entries, so the QVERIFY
    // stops the row before Address is read.
    const ReferenceDocument* document = FindReferenceDocument(entry);
    QVERIFY(document);
    const QByteArray address(document->Address);
    QVERIFY2(address.startsWith("http://"), address.constData());
    const qsizetype pathStart = address.indexOf('/', qsizetype(7));
    QVERIFY(pathStart > 7); // a host before the path
    const QByteArray host = address.mid(7, pathStart - 7);
    // The host is checked by parsing it back as an http URL; a host that QUrl rejects fails the
    // row and is printed.
    QVERIFY2(QUrl(QStringLiteral("http://") + QString::fromLatin1(host)).isValid(), host.constData());
    if (!pathAndQuery.isEmpty())
        QCOMPARE(address.mid(pathStart), pathAndQuery);
    // The address survives the trip through QUrl unchanged, so the shell receives what is written.
    QCOMPARE(QUrl::fromEncoded(address, QUrl::StrictMode).toEncoded(), address);
}

void TestDocuments::everyDocumentEntryOfTheMenusHasItsDocument()
{
    // The leaves of "Bibliographie" are exactly the fourteen documents, in menu order.
    QStringList leaves;
    // The lambda takes itself as its first argument because a lambda cannot name itself. It
    // descends branches depth-first, so leaves are collected in the order the menu shows them, and
    // separators are skipped.
    const auto collect = [&](auto&& self, int parent) -> void {
        for (const int child : MenuChildren(parent)) {
            const TMenuItemData& item = MenuTree()[static_cast<std::size_t>(child)];
            if (HasChildren(child))
                self(self, child);
            else if (!item.IsSeparator())
                leaves << QString::fromLatin1(item.Name);
        }
    };
    // The walk starts below the menu item Biliographie1, named as the menu tree names it.
    collect(collect, MenuItemIndex(QStringLiteral("Biliographie1")));
    QStringList documents;
    for (const ReferenceDocument& document : ReferenceDocuments())
        documents << QString::fromLatin1(document.Entry);
    // Comparing the lists checks order as well as membership, so reordering only the table or only
    // the menu fails here.
    QCOMPARE(documents, leaves);
    QCOMPARE(documents.size(), 14);

    // An entry outside the bibliography, or an empty name, must give no document.
    QCOMPARE(FindReferenceDocument(QStringLiteral("Quitter1")), nullptr);
    QCOMPARE(FindReferenceDocument(QStringLiteral("SLO1")), nullptr); // the profile, not the document
    QCOMPARE(FindReferenceDocument(QString()), nullptr);
    // "Aide" shows the program's own manual: it has no address.
    QCOMPARE(FindReferenceDocument(QStringLiteral("Aide1")), nullptr);

    // The shell's list holds every address once.
    const std::vector<QByteArray> shell = ShellAddresses();
    // A size of 14 together with a set of size 14 means that no address repeats.
    QCOMPARE(shell.size(), std::size_t(14));
    QCOMPARE(QSet<QByteArray>(shell.begin(), shell.end()).size(), 14);
}

void TestDocuments::openDocumentHandsTheExactEncodedAddress()
{
    // The recorder is made before any call, so every OpenDocument below lands in its Urls.
    TUrlRecorder recorder;
    for (const QByteArray& address : ShellAddresses())
        OpenDocument(QString::fromLatin1(address));
    // There must be one recorded URL per address: none dropped and none doubled.
    QCOMPARE(recorder.Urls.size(), qsizetype(ShellAddresses().size()));
    for (std::size_t i = 0; i < ShellAddresses().size(); ++i)
        QCOMPARE(recorder.Urls[static_cast<qsizetype>(i)].toEncoded(), ShellAddresses()[i]);
}

void TestDocuments::openDocumentTakesAPlainNameAsAFileOfTheWorkingDirectory()
{
    TUrlRecorder recorder;
    // A name with a space and no scheme must be taken as a relative file name.
    OpenDocument(QStringLiteral("notes de cours.pdf"));
    QCOMPARE(recorder.Urls.size(), qsizetype(1));
    QVERIFY(recorder.Urls[0].isLocalFile());
    // The expected path is resolved against QDir::current() at check time, so the working
    // directory must not change between the call and the check.
    QCOMPARE(recorder.Urls[0].toLocalFile(), QDir::current().absoluteFilePath(QStringLiteral("notes de cours.pdf")));
}

void TestDocuments::openDocumentWithAnEmptyAddressOpensNothing()
{
    TUrlRecorder recorder;
    // An empty QString must produce no URL at all, not even a file URL for the working directory.
    OpenDocument(QString());
    QVERIFY(recorder.Urls.isEmpty());
}

// QTEST_MAIN supplies main and runs each private slot in the order it is declared.
QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
