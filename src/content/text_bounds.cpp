/*
 * Holds strings to their limits: `boundedTexts` edits a copy of a JSON value through `changeEach`,
 * `cutOuterTexts` the caller's own strings.
 */
#include "content/text_bounds.h"

#include "base/console.h"
#include "base/text.h"
#include "content/json_walk.h"

#include <algorithm>

namespace kivra {

QJsonValue boundedTexts(const QJsonValue &value)
{
    QJsonValue bounded = value;
    // The callback must answer true whenever it alters `inner`; otherwise `changeEach` drops the
    // alteration instead of storing it in the parent.
    changeEach(bounded, [](QStringView key, QJsonValue &inner) {
        if (!inner.isString())
            return false;
        const qsizetype length = inner.toString().size();
        if (key == u"pdfData") {
            // A document in base64: it is decoded whole, and never laid out as text.
            if (length <= maximumDocumentLength)
                return false;
            console::log(
                QString("A document of %1 characters, longer than any that the chat reads, is left out.").arg(length));
            // Undefined makes `changeEach` remove the member from its object.
            inner = QJsonValue(QJsonValue::Undefined);
            return true;
        }
        if (length <= maximumContentTextLength)
            return false;
        inner = cutText(inner.toString(), maximumContentTextLength);
        return true;
    });
    return bounded;
}

void cutOuterTexts(std::initializer_list<QString *> texts)
{
    qsizetype longest = 0;
    for (QString *text : texts) {
        // Measured before the cut, which would hide the original length. Texts of 1,200 and 3,000
        // characters give one console line, naming 3,000.
        longest = std::max(longest, text->size());
        if (text->size() > maximumOuterTextLength)
            *text = cutText(*text, maximumOuterTextLength);
    }
    if (longest > maximumOuterTextLength)
        console::log(QString("A reply of the bank named something in %1 characters, of which the first %2 are kept.")
                         .arg(longest)
                         .arg(maximumOuterTextLength));
}

}  // namespace kivra
