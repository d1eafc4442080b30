// Keeps a page inside the width of its row, so that its height is all that there is to measure.
(function () {
    'use strict';
    const style = document.createElement('style');
    style.textContent = [
        'html { -webkit-text-size-adjust: none; }',
        'body { overflow-wrap: anywhere; line-break: strict; -webkit-tap-highlight-color: transparent; }',
        'img, video, iframe, table { max-width: 100%; }',
        'img, video { height: auto; }',
        'pre { white-space: pre-wrap; }',
        '.kivra-together { white-space: nowrap; }',
    ].join('\n');
    (document.head || document.documentElement).appendChild(style);
})();

// Sets the bank's text as the chat's own bubbles are set: a figure stays with the ideograph after it and with its
// currency ("500 元。", "NT$ 12,345"), a serial or an account number stays whole ("FX202612301823 05"), and a
// paragraph never ends in one ideograph alone on its last line. Each such stretch is held in a span that does not
// wrap, so the page reads the same text as before.
(function () {
    'use strict';
    const figure = /(?<![A-Za-z\d.,$])(?:(?:(?:[A-Z]{2})?\$|[A-Z]{3}|[¥€£])\s?(?=\d))?\d(?:[\d,.]*\d)?(?:\s?%)?(?:\s*(?:\p{Script=Han}|[A-Z]{3}(?![A-Za-z])))?/gu;
    const serial = /(?<![A-Za-z\d])(?:[A-Za-z\d]*\d[A-Za-z\d]*(?:-[A-Za-z\d]+)+|[A-Za-z]{0,4}\d{3,}[A-Za-z\d]*(?: \d{2,}[A-Za-z\d]*)+)/g;
    const lastTwo = /\p{Script=Han}{2}[\p{P}\s]*$/u;
    const longest = 32;  // A longer stretch could not fit a row, and breaks as it must.
    const skipped = new Set(['SCRIPT', 'STYLE', 'TEXTAREA', 'PRE', 'CODE']);
    const blocks = new Set(['P', 'DIV', 'LI', 'TD', 'TH', 'BODY', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'DD', 'DT']);

    function endsParagraph(node) {
        for (let at = node; at && !blocks.has(at.nodeName); at = at.parentNode) {
            const next = at.nextSibling;
            if (next && !(next.nodeType === Node.TEXT_NODE && !next.data.trim()))
                return next.nodeName === 'BR' || blocks.has(next.nodeName);
        }
        return true;
    }

    function stretches(node) {
        const text = node.data;
        const found = [];
        for (const pattern of [figure, serial]) {
            for (const match of text.matchAll(pattern)) {
                if (/[^\d,.]/.test(match[0]) && match[0].length <= longest)
                    found.push([match.index, match.index + match[0].length]);
            }
        }
        const tail = endsParagraph(node) && lastTwo.exec(text);
        if (tail)
            found.push([tail.index, text.length]);
        found.sort((a, b) => a[0] - b[0]);
        const merged = [];
        for (const [start, end] of found) {
            if (merged.length && start < merged[merged.length - 1][1])
                merged[merged.length - 1][1] = Math.max(merged[merged.length - 1][1], end);
            else
                merged.push([start, end]);
        }
        return merged;
    }

    function hold(node) {
        const spans = stretches(node);
        if (!spans.length)
            return;
        const text = node.data;
        const pieces = document.createDocumentFragment();
        let at = 0;
        for (const [start, end] of spans) {
            pieces.append(text.slice(at, start));
            const together = document.createElement('span');
            together.className = 'kivra-together';
            together.textContent = text.slice(start, end);
            pieces.append(together);
            at = end;
        }
        pieces.append(text.slice(at));
        node.replaceWith(pieces);
    }

    if (!document.body)
        return;
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
        acceptNode: (node) => {
            for (let at = node.parentNode; at && at !== document.body; at = at.parentNode) {
                if (skipped.has(at.nodeName) || (at.classList && at.classList.contains('kivra-together')))
                    return NodeFilter.FILTER_REJECT;
            }
            return node.data.trim() ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT;
        },
    });
    const nodes = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode())
        nodes.push(node);
    nodes.forEach(hold);
})();
