/*
 * Reads the demo's reply files and decodes them into content items or, flattened, into single
 * cards that carry their sample's name.
 */
#include "sample_cards.h"

#include "base/json.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kivra::test {

QList<DorvelContent> contentsOf(const QString &file)
{
    QFile source(file);
    // EXPECT does not end the test, so a file that fails to open is reported and parsing goes on
    // with no bytes.
    EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
    const QJsonValue envelope = json::parse(source.readAll());
    return json::decode<QList<DorvelContent>>(envelope.toObject().value("content"));
}

QList<SampleCard> sampleCards()
{
    const QDir folder(sourcePath("demo/replies"));
    QList<SampleCard> cards;
    for (const QString &file : folder.entryList({"mock_*.json"})) {
        for (const DorvelContent &content : contentsOf(folder.filePath(file))) {
            for (const DorvelCard &card : content.cards.value_or(QList<DorvelCard>()))
                cards.append({file.sliced(5).chopped(5), card});
        }
    }
    return cards;
}

}  // namespace kivra::test
