#pragma once

// The bot's sample replies: one file `mock_<name>.json` for each, an envelope of content items as the service sends
// them. A reply may list under "keywords" the words that call it up; the library ignores that key.

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace kivra::bank {

struct SampleReply {
    QString name;  ///< "greeting" for mock_greeting.json.
    QJsonObject envelope;
    QStringList keywords;
};

class SampleReplies {
public:
    /// Reads every `mock_*.json` of the folder; a file that is not a JSON object with a "content" array is skipped.
    static SampleReplies fromFolder(const QString &folder);

    /// The folder of the source tree's samples, when the program was built from one.
    static QString sourceFolder();

    void add(const SampleReply &reply);
    std::optional<SampleReply> named(const QString &name) const;
    QStringList names() const { return m_replies.keys(); }

    /// The reply whose keyword appears earliest in the text, ignoring letter case; the longest keyword wins a tie.
    std::optional<SampleReply> answering(const QString &text) const;

private:
    QMap<QString, SampleReply> m_replies;
};

}  // namespace kivra::bank
