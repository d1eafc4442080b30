#pragma once

#include <QStringList>

#include <optional>

namespace demo {

/// What the demo host was asked for on its command line.
struct Options {
    QString flowApiUrl;
    QString voiceApiUrl;
    QString sslCertPath;
    QString certDir;
    QString trustCa;
    QString customerData;
    QString clearFlag = "NO";
    QString firstUse = "NO";
    QString sessionSuffix;
    QString ownBankCode;
    QString verifyAnswer = R"({"returnCode":"0000"})";
    std::optional<std::pair<double, double>> location;
    QString microphoneFile;
    bool open = false;
    QStringList say;
    std::optional<double> quitAfter;
    std::optional<int> width;
    QString screenshot;
    bool verbose = false;
};

/// The options, or the one line that says what is wrong with them.
struct ParsedOptions {
    std::optional<Options> options;
    QString error;
    bool helpAsked = false;
};

ParsedOptions parseOptions(const QStringList &arguments);

/// What --help prints.
QString usage();

}  // namespace demo
