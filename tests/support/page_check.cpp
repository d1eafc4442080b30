/*
 * Builds a script that measures where the browser has laid out each character and reports lines
 * that break badly. The C++ side only joins a fixed function with its argument. In the page, the
 * function walks the text, groups it into paragraphs, numbers their lines, then tests the last
 * line and the patterns.
 */
#include "support/page_check.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kivra::test {

QString typesettingFaultsScript(const QString &selector)
{
    // Text in inline elements joins that of the nearest box around it, so a figure split by a span
    // is still matched whole. Characters without width are dropped. One entry is kept per UTF-16
    // unit, so a match's index in the joined text also picks its characters. A last line "元。" is a
    // fault, but "5元" is not, as the figure keeps it company. A new pattern needs the g flag, or
    // matchAll() throws.
    static const QString script = uR"JS((([selector]) => {
    const wholes = [
        /\(\d{2,4}\)\s?\d{3,4}-\d{4}/g,
        /(?<![\dA-Za-z-])\d+(?:-\d+)+(?![\d-])/g,
        /[A-Z]{2,4}\d{6,}(?: \d{2,})?/g,
        /\d{1,2}:\d{2}\s?[–~-]\s?\d{1,2}:\d{2}/g,
        /(?<![\dA-Za-z.,])\d(?:[\d,.]*\d)?\s?(?:%|\p{Script=Han})/gu,
        /(?:新[臺台]幣|NT\$|US\$|美金|美元|日圓|港幣|人民幣|歐元)\s?\d(?:[\d,.]*\d)?(?:\s?[萬億千]?元)?/g,
        /(?<=^|[是的：在洽至])\p{Script=Han}{2}分行/gu,
    ];
    const faults = [];
    for (const root of document.querySelectorAll(selector)) {
        const where = root !== document.body && root.getAttribute('style') ? root.getAttribute('style') + ' ' : '';
        const boxOf = (node) => {
            let at = node.parentElement;
            while (at && at !== root && getComputedStyle(at).display === 'inline')
                at = at.parentElement;
            return at;
        };
        const paragraphs = [];
        let current = null;
        let breaks = 0;
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            if (node.nodeType === Node.ELEMENT_NODE) {
                breaks += node.nodeName === 'BR' ? 1 : 0;
                continue;
            }
            if (['SCRIPT', 'STYLE'].includes(node.parentElement.nodeName))
                continue;
            const box = boxOf(node);
            if (!current || current.box !== box || current.breaks !== breaks) {
                current = {box, breaks, characters: []};
                paragraphs.push(current);
            }
            for (let at = 0; at < node.data.length; ++at) {
                const range = document.createRange();
                range.setStart(node, at);
                range.setEnd(node, at + 1);
                const rect = range.getClientRects()[0];
                if (rect && rect.width > 0)
                    current.characters.push({text: node.data[at], top: rect.top, bottom: rect.bottom});
            }
        }
        for (const {characters} of paragraphs) {
            let bottom = -Infinity;
            let line = -1;
            for (const character of characters) {
                if (character.top >= bottom - 2)
                    ++line;
                bottom = character.top >= bottom - 2 ? character.bottom : Math.max(bottom, character.bottom);
                character.line = line;
            }
            const text = characters.map((character) => character.text).join('');
            const lines = [];
            for (const character of characters)
                lines[character.line] = (lines[character.line] || '') + character.text;
            if (lines.length > 1) {
                const last = [...lines[lines.length - 1]];
                const counted = last.filter((c) => /[\p{Script=Han}\p{Extended_Pictographic}]/u.test(c));
                const others = last.filter((c) => /[\p{L}\p{N}]/u.test(c) && !/\p{Script=Han}/u.test(c));
                if (counted.length === 1 && !others.length)
                    faults.push(where + 'leaves one character alone: ' + lines.slice(-2).join(' / '));
            }
            for (const pattern of wholes) {
                for (const match of text.matchAll(pattern)) {
                    const shown = characters.slice(match.index, match.index + match[0].length);
                    if (new Set(shown.filter((c) => c.text.trim()).map((c) => c.line)).size > 1)
                        faults.push(where + 'breaks ' + match[0] + ': ' + lines.join(' / '));
                }
            }
        }
    }
    return faults;
}))JS"_qs;
    // JSON escapes the selector's quotes, and the array fits the function's [selector] parameter:
    // "body" gives (["body"]), so evaluating the whole text calls the function and yields the
    // faults.
    return script + "(" + QString::fromUtf8(QJsonDocument(QJsonArray{selector}).toJson(QJsonDocument::Compact)) + ")";
}

}  // namespace kivra::test
