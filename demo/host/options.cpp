/*
 * Reads the command line against one table, which also supplies the help text, so an entry added
 * there is both parsed and listed. parseOptions finds the entry for an argument, settles where its
 * value comes from and hands it to the entry's setter, which checks it and writes it into the
 * options. The first problem ends the parsing with a message.
 */
#include "options.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>
#include <functional>
#include <type_traits>

namespace demo {

namespace {

using Setter = std::function<QString(Options &, const QString &value)>;

// The setter returns an empty string on success. Otherwise it returns the end of a sentence, such
// as "names no folder", which parseOptions puts after the option and the quoted value.
struct Option {
    const char *name;
    const char *valueName;  ///< Null for a flag.
    const char *help;
    Setter set;
};

QString address(const QString &value, QString &target, const QStringList &schemes)
{
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || !schemes.contains(url.scheme()) || url.host().isEmpty())
        return QString("is not an address of %1").arg(schemes.join(" or "));
    target = value;
    return {};
}

QString existingFile(const QString &value, QString &target)
{
    if (!QFileInfo(value).isFile())
        return "names no readable file";
    target = value;
    return {};
}

/// A number from `least` to `most`, whole when the target is; the failure says what it should have been.
template <class Number>
QString numberWithin(const QString &value, std::optional<Number> &target, Number least, Number most,
                     const QString &failure)
{
    bool read = false;
    const double number = value.toDouble(&read);
    // Both ends are allowed. For a whole-number target the comparison with floor refuses 375.5,
    // while 3.75e2 passes as 375.
    if (!read || number < least || number > most || (std::is_integral_v<Number> && number != std::floor(number)))
        return failure;
    target = static_cast<Number>(number);
    return QString();
}

QString text(const QString &value, QString &target)
{
    target = value;
    return {};
}

const QList<Option> &options()
{
    // Built at the first call and shared by all later ones. parseOptions depends on that: it
    // compares iterators obtained from separate calls, which must belong to the same list. The
    // order here is the order in the help.
    static const QList<Option> list{
        {"flow-api-url", "URL", "use this chat service in place of the stand-in bank",
         [](Options &o, const QString &v) {
             return address(v, o.flowApiUrl, {"https", "http"});
         }},
        {"voice-api-url", "URL", "use this speech service in place of the stand-in bank",
         [](Options &o, const QString &v) {
             return address(v, o.voiceApiUrl, {"wss", "ws"});
         }},
        {"ssl-cert-path", "NAMES", "the pinned certificates: names of <name>.cer files in the bundle folder",
         [](Options &o, const QString &v) { return text(v, o.sslCertPath); }},
        {"cert-dir", "DIR", "the folder that is the host's bundle",
         [](Options &o, const QString &v) {
             if (!QFileInfo(v).isDir())
                 return QString("names no folder");
             o.certDir = v;
             return QString();
         }},
        {"trust-ca", "FILE", "trust this PEM root too, in this process only",
         [](Options &o, const QString &v) { return existingFile(v, o.trustCa); }},
        {"customer-data", "JSON", "the customerData setting",
         [](Options &o, const QString &v) { return text(v, o.customerData); }},
        {"clear-flag", "TEXT", "the clearFlag setting (default NO)",
         [](Options &o, const QString &v) { return text(v, o.clearFlag); }},
        {"first-use", "TEXT", "the isFirstUse setting (default NO)",
         [](Options &o, const QString &v) { return text(v, o.firstUse); }},
        {"session-suffix", "ABC", "appended to every chat session id",
         [](Options &o, const QString &v) { return text(v, o.sessionSuffix); }},
        {"own-bank-code", "CODE", "the bank's own three-digit code",
         [](Options &o, const QString &v) {
             // The code is kept as text, so one with a leading zero, such as 012, keeps its three
             // characters.
             if (v.size() != 3 || !std::all_of(v.begin(), v.end(), [](QChar c) { return c.isDigit(); }))
                 return QString("is not a three-digit code");
             o.ownBankCode = v;
             return QString();
         }},
        {"verify-answer", "TEXT", R"(the host's answer to a transaction code (default {"returnCode":"0000"}))",
         [](Options &o, const QString &v) { return text(v, o.verifyAnswer); }},
        {"location", "LAT,LON", "a fixed position",
         [](Options &o, const QString &v) {
             const QStringList parts = v.split(',');
             bool latitudeRead = false;
             bool longitudeRead = false;
             // value() gives an empty string for a missing part instead of reading past the end,
             // so "25" fails at the longitude. The size check below refuses a third part.
             const double latitude = parts.value(0).toDouble(&latitudeRead);
             const double longitude = parts.value(1).toDouble(&longitudeRead);
             if (parts.size() != 2 || !latitudeRead || !longitudeRead || std::abs(latitude) > 90 ||
                 std::abs(longitude) > 180)
                 return QString("is not a latitude and a longitude, such as 25.033,121.565");
             o.location = {latitude, longitude};
             return QString();
         }},
        {"microphone-file", "WAV", "16 kHz mono audio in place of the microphone",
         [](Options &o, const QString &v) { return existingFile(v, o.microphoneFile); }},
        {"open", nullptr, "open the chat at once",
         [](Options &o, const QString &) {
             o.open = true;
             return QString();
         }},
        {"say", "TEXT", "type and send this in the chat; may be repeated",
         [](Options &o, const QString &v) {
             // Repeated texts are collected in the order given, where other options keep their
             // last value. Something to say needs an open chat, so this turns on --open as well.
             o.say << v;
             o.open = true;
             return QString();
         }},
        {"quit-after", "SECONDS", "then save the screenshot, close the chat and exit",
         [](Options &o, const QString &v) {
             // The limits are written as doubles because Number is deduced from them and from the
             // target alike; a plain 0 would not compile.
             return numberWithin(v, o.quitAfter, 0.0, 86400.0, "is not a number of seconds");
         }},
        {"width", "POINTS", "the window's width, from a narrow phone's 320 to a wide one's 430 (default 375)",
         [](Options &o, const QString &v) {
             return numberWithin(v, o.width, 320, 430, "is not a width from 320 to 430");
         }},
        {"screenshot", "FILE", "a PNG of the window",
         [](Options &o, const QString &v) {
             if (!v.endsWith(".png", Qt::CaseInsensitive))
                 return QString("does not end in .png");
             o.screenshot = v;
             return QString();
         }},
        {"verbose", nullptr, "also print all that the library says, every request and reply included",
         [](Options &o, const QString &) {
             o.verbose = true;
             return QString();
         }},
    };
    return list;
}

}  // namespace

// Exactly one outcome is set: the options, an error or the request for help. Arguments are taken
// from left to right, so an error before --help wins over it, and options already read are dropped
// when a later one fails.
ParsedOptions parseOptions(const QStringList &arguments)
{
    Options parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString argument = arguments[i];
        if (argument == "--help" || argument == "-h")
            return {.helpAsked = true};
        std::optional<QString> value;
        // Only the first equals sign splits, so "--say=a=b" sends "a=b". "--say=" yields a value
        // that is present but empty, and the next argument is then not taken for it. An argument
        // without the leading dashes is left whole and ends up as unknown.
        if (const qsizetype equals = argument.indexOf('='); argument.startsWith("--") && equals > 0) {
            value = argument.mid(equals + 1);
            argument.truncate(equals);
        }
        const auto option = std::find_if(options().begin(), options().end(),
                                         [&](const Option &o) { return argument == QString("--") + o.name; });
        if (option == options().end())
            return {.error = QString("unknown option %1 (see --help)").arg(argument)};
        // A flag given a value is refused, not ignored: "--open=no" would otherwise open the chat.
        if (!option->valueName && value)
            return {.error = QString("%1 takes no value").arg(argument)};
        if (option->valueName && !value) {
            if (i + 1 == arguments.size())
                return {.error = QString("%1 needs a value: %1 %2").arg(argument, option->valueName)};
            // The next argument is taken whatever it looks like, so "--say --help" sends the text
            // "--help". Advancing the index keeps the loop from reading it again as an option.
            value = arguments[++i];
        }
        // A flag's setter must return an empty string, as both do now: for a flag valueName is
        // null and there is no value to quote. A bad address reads: --flow-api-url URL: "bank" is
        // not an address of https or http. All four parts are filled in at once, so a "%4" typed
        // by the user stays as it is.
        if (const QString problem = option->set(parsed, value.value_or(QString())); !problem.isEmpty())
            return {.error = QString("%1 %2: \"%3\" %4").arg(argument, option->valueName, *value, problem)};
    }
    return {.options = parsed};
}

QString usage()
{
    QString text = "Usage: kivra-demo [options]\n"
                   "A small bank app that embeds the chat. Without --flow-api-url it talks to a stand-in bank of its "
                   "own.\nThe login token comes from the variable KIVRA_LOGIN_TOKEN.\n\n";
    for (const Option &option : options()) {
        const QString name = QString("--") + option.name + (option.valueName ? QString(" ") + option.valueName : "");
        // The negative width pads the name on the right to 28 characters, which lines up the help
        // texts. A longer name would not be cut but would push its help text out of line.
        text += QString("  %1%2\n").arg(name, -28).arg(option.help);
    }
    return text;
}

}  // namespace demo
