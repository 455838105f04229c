/*
 * Builds the About box's text from a program file's modification time. FileAge reads the time and
 * packs it with DateTimeToFileDate; AboutText unpacks it again with FileDateToDateTime and writes
 * it after the fixed introduction with FormatFileDateTime. The round trip through the packed form
 * drops odd seconds and milliseconds. A file that does not exist gives kNoFileDate, whose
 * unpacking throws EDateEncodeError out of AboutTextForFile. LongTimeFormat strips the locale's
 * time-zone field, since the unpacked time is a plain local time.
 */
#include "AboutBox.h"

#include <QFileInfo>

namespace {

const QString kAboutIntro = QStringLiteral(
    "Aide à la mémorisation de profils sérologiques à risque par l'utilisation du Triplo-Test\r\r"
    "Dernière compilation : ");

constexpr int kFirstYear = 1980;
// Seven bits of year offset hold 0 to 127, so the last year the packing can hold is kFirstYear
// plus 127.
constexpr int kLastYear = kFirstYear + 127;

std::uint32_t Field(std::uint32_t packed, int shift, std::uint32_t mask)
{
    // Shifts the wanted field down to bit 0 and keeps only its width; the month, for instance, is
    // (packed >> 21) & 0x0F.
    return (packed >> shift) & mask;
}

} // namespace

EDateEncodeError::EDateEncodeError()
    : std::runtime_error("Argument incorrect pour l'encodage de date")
{
}

std::int32_t DateTimeToFileDate(const QDateTime& local)
{
    if (!local.isValid())
        return kNoFileDate;
    const QDate date = local.date();
    const QTime time = local.time();
    // A year outside the seven-bit field would wrap into another year, so it gives kNoFileDate
    // instead.
    if (date.year() < kFirstYear || date.year() > kLastYear)
        return kNoFileDate;
    const auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    // Each field keeps its own bits with no overlap; a time of 59 seconds is stored as 29 and
    // reads back as 58.
    const std::uint32_t packed = u(date.year() - kFirstYear) << 25 | u(date.month()) << 21 | u(date.day()) << 16
                                 | u(time.hour()) << 11 | u(time.minute()) << 5 | u(time.second() / 2);
    // A year offset of 64 or more sets bit 31 and gives a negative value. It is still a valid
    // date: only -1, whose month reads 15, is reserved.
    return static_cast<std::int32_t>(packed);
}

QDateTime FileDateToDateTime(std::int32_t fileDate)
{
    const auto packed = static_cast<std::uint32_t>(fileDate);
    const int year = kFirstYear + static_cast<int>(Field(packed, 25, 0x7F));
    const int month = static_cast<int>(Field(packed, 21, 0x0F));
    const int day = static_cast<int>(Field(packed, 16, 0x1F));
    const int hour = static_cast<int>(Field(packed, 11, 0x1F));
    const int minute = static_cast<int>(Field(packed, 5, 0x3F));
    const int second = static_cast<int>(Field(packed, 0, 0x1F)) * 2;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // A month or day of 0, an hour above 23 or a minute above 59 lands here, as does kNoFileDate.
    if (!date.isValid() || !time.isValid())
        throw EDateEncodeError();
    return QDateTime(date, time);
}

std::int32_t FileAge(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return kNoFileDate;
    // Converted to local time first, so the packed fields are those the user's clock shows.
    return DateTimeToFileDate(info.lastModified().toLocalTime());
}

QString LongTimeFormat(const QLocale& locale)
{
    // Drop every time-zone field ("t" outside quoted text) with the blanks that separate it.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // The quote itself is still copied, so quoted text reaches the result unchanged.
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            result += c;
            continue;
        }
        // Skips the whole run of t's ("tttt" is one field).
        while (i + 1 < format.size() && format.at(i + 1) == u't')
            ++i;
        // Drops the blanks before the field: "HH:mm:ss t" becomes "HH:mm:ss".
        while (!result.isEmpty() && result.back().isSpace())
            result.chop(1);
        // A field that opened the format has nothing before it, so the blanks after it are skipped
        // instead: "t HH:mm" becomes "HH:mm".
        while (result.isEmpty() && i + 1 < format.size() && format.at(i + 1).isSpace())
            ++i;
    }
    return result;
}

QString FormatFileDateTime(const QDateTime& dateTime, const QLocale& locale)
{
    QString text = locale.toString(dateTime.date(), QLocale::ShortFormat);
    // With two-second resolution, a file stamped one second after midnight also reads as midnight
    // and shows the date alone.
    if (dateTime.time() != QTime(0, 0))
        text += u' ' + locale.toString(dateTime.time(), LongTimeFormat(locale));
    return text;
}

QString AboutText(std::int32_t fileDate, const QLocale& locale)
{
    return kAboutIntro + FormatFileDateTime(FileDateToDateTime(fileDate), locale);
}

QString AboutTextForFile(const QString& programPath, const QLocale& locale)
{
    return AboutText(FileAge(programPath), locale);
}
