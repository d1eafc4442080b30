// Sets the text of every page as the chat's own bubbles are set: a figure stays with the ideograph after it and with
// its currency ("500 元。", "NT$ 12,345", "新臺幣 300 萬元"), a serial, an account or a telephone number stays whole
// ("FX202612301823 05", "012-345-678901", "(02) 2720-0000"), so do a span of time ("02:00–06:00") and a branch's short
// name ("信義分行"), and a paragraph never ends in one ideograph alone on its last line. Each such stretch is held in an
// element that does not wrap. The page reads the same text: a text node of its own keeps its place and the changes
// that its scripts make to it, and what it adds later is set as it comes.
(function () {
    'use strict';
    const figure = /(?<![A-Za-z\d.,$])(?:(?:(?:[A-Z]{2})?\$|[A-Z]{3}|[¥€£])\s?(?=\d))?\d(?:[\d,.]*\d)?(?:\s?%)?(?:\s*(?:\p{Script=Han}|[A-Z]{3}(?![A-Za-z])))?/gu;
    const serial = /(?<![A-Za-z\d])(?:[A-Za-z\d]*\d[A-Za-z\d]*(?:-[A-Za-z\d]+)+|[A-Za-z]{0,4}\d{3,}[A-Za-z\d]*(?: \d{2,}[A-Za-z\d]*)+)/g;
    const named = /(?:新[臺台]幣|[臺台]幣|美金|美元|日圓|港幣|人民幣|歐元)\s?\d(?:[\d,.]*\d)?(?:\s?\p{Script=Han}{1,2})?|\(\d{2,4}\)\s?\d{3,4}(?:-\d{3,4})?|(?<!\d)\d{1,2}:\d{2}\s?[–~\-]\s?\d{1,2}:\d{2}|\p{Script=Han}{2}分行/gu;
    const lastTwo = /\p{Script=Han}{2}[\p{P}\s]*$/u;
    const longest = 32;  // A longer stretch could not fit a line, and breaks as it must.
    const tailReach = 12;  // How far back a paragraph's last two ideographs are looked for across its markup.
    const fitsAnyLine = 4;  // A stretch of this many characters fits any line.
    const tag = 'kivra-together';
    const skipped = new Set(['SCRIPT', 'STYLE', 'TEXTAREA', 'PRE', 'CODE', 'NOSCRIPT', 'TEMPLATE', 'OPTION', 'TITLE',
                             'KIVRA-TOGETHER']);
    const blocks = new Set(['P', 'DIV', 'LI', 'TD', 'TH', 'BODY', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'DD', 'DT',
                            'UL', 'OL', 'DL', 'TABLE', 'TR', 'BLOCKQUOTE', 'SECTION', 'ARTICLE', 'HEADER', 'FOOTER',
                            'MAIN', 'NAV', 'ASIDE', 'FORM', 'FIELDSET', 'BUTTON', 'FIGURE', 'FIGCAPTION', 'HR']);
    // Markup that may go inside a held stretch: it only colours or weighs the text.
    const phrasing = new Set(['B', 'STRONG', 'EM', 'I', 'U', 'S', 'SPAN', 'FONT', 'SMALL', 'BIG', 'MARK', 'SUB',
                              'SUP', 'A', 'ABBR']);
    const xhtml = 'http://www.w3.org/1999/xhtml';
    /// For each text node of the page's that was cut: its whole text, and what was made of it.
    const cuts = new WeakMap();
    const made = new WeakSet();
    /// The stretches held since the page was last set.
    let madeNow = [];

    function isSetHere(node) {
        for (let at = node.parentNode; at && at !== document; at = at.parentNode) {
            if (at.nodeType !== Node.ELEMENT_NODE)
                continue;
            if (at.namespaceURI !== xhtml || skipped.has(at.nodeName) || at.isContentEditable)
                return false;
        }
        return true;
    }

    function isBlock(node) {
        return node.nodeType === Node.ELEMENT_NODE && (blocks.has(node.nodeName) || node.nodeName === 'BR');
    }

    function blockOf(node) {
        let at = node.parentNode;
        while (at && at.parentNode && !blocks.has(at.nodeName))
            at = at.parentNode;
        return at;
    }

    function endsParagraph(node) {
        for (let at = node; at && !blocks.has(at.nodeName); at = at.parentNode) {
            const next = at.nextSibling;
            if (next && !(next.nodeType === Node.TEXT_NODE && !next.data.trim()))
                return isBlock(next);
        }
        return true;
    }

    function together() {
        const element = document.createElement(tag);
        element.style.whiteSpace = 'nowrap';  // Set as a property, which a page's policy on styles lets through.
        made.add(element);
        madeNow.push(element);
        return element;
    }

    /// What was cut from the node: asked for before its text changes.
    function cutOf(node) {
        if (!cuts.has(node))
            cuts.set(node, {whole: node.data, pieces: []});
        return cuts.get(node);
    }

    /// Gives the node its whole text back, or keeps the text that the page has just given it.
    function release(node, keepsText) {
        const cut = cuts.get(node);
        if (!cut)
            return;
        cuts.delete(node);
        for (const piece of cut.pieces)
            piece.remove();
        if (!keepsText)
            node.data = cut.whole;
    }

    function stretches(node, endsHere) {
        const text = node.data;
        const found = [];
        for (const pattern of [figure, serial, named]) {
            for (const match of text.matchAll(pattern)) {
                if (/[^\d,.]/.test(match[0]) && match[0].length > 1 && match[0].length <= longest)
                    found.push([match.index, match.index + match[0].length]);
            }
        }
        const tail = endsHere && lastTwo.exec(text);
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

    /// Holds the stretches of the node; the node itself keeps the text before the first.
    function hold(node, endsHere) {
        const spans = stretches(node, endsHere);
        if (!spans.length)
            return;
        const text = node.data;
        const cut = cutOf(node);
        let after = node;
        const place = (piece) => {
            after.after(piece);
            after = piece;
            made.add(piece);
            cut.pieces.push(piece);
        };
        let at = spans[0][0];
        node.data = text.slice(0, at);
        for (const [start, end] of spans) {
            if (start > at)
                place(document.createTextNode(text.slice(at, start)));
            const held = together();
            held.textContent = text.slice(start, end);
            place(held);
            at = end;
        }
        if (at < text.length)
            place(document.createTextNode(text.slice(at)));
    }

    /// Where the last two ideographs of a paragraph that ends in the node begin, when that is in a text before it, as
    /// in "交易<b>密碼</b>。": the text node and the offset in it.
    function tailBefore(node) {
        const walker = document.createTreeWalker(blockOf(node), NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
        walker.currentNode = node;
        let text = node.data;
        for (let at = walker.previousNode(); at && text.length <= tailReach; at = walker.previousNode()) {
            if (at.nodeType === Node.ELEMENT_NODE && !phrasing.has(at.nodeName))
                return null;  // A break, a picture or a box of its own: the paragraph begins after it.
            if (at.nodeType !== Node.TEXT_NODE)
                continue;
            text = at.data + text;
            const tail = lastTwo.exec(text);
            if (tail)
                return tail.index < at.data.length && isSetHere(at) ? {node: at, at: tail.index} : null;
        }
        return null;
    }

    /// Holds the end of a paragraph that runs across markup, from the point to the end of the node, when the markup
    /// between them is short and only colours or weighs the text.
    function holdAcross(start, end) {
        const range = document.createRange();
        range.setStart(start.node, start.at);
        range.setEnd(end, end.data.length);
        const common = range.commonAncestorContainer;
        const childOf = (node) => {
            let at = node;
            while (at.parentNode !== common)
                at = at.parentNode;
            return at;
        };
        const first = childOf(start.node);
        const last = childOf(end);
        const onlyPhrasing = (element) => [element, ...element.querySelectorAll('*')].every(
            (each) => phrasing.has(each.nodeName) && !made.has(each));
        const moved = [];
        for (let at = first; at; at = at.nextSibling) {
            if (at.nodeType === Node.ELEMENT_NODE && !onlyPhrasing(at))
                return;
            moved.push(at);
            if (at === last)
                break;
        }
        const kept = first === start.node ? start.at : 0;
        if (moved.reduce((sum, at) => sum + at.textContent.length, 0) - kept > tailReach + 2)
            return;  // The markup holds more than the paragraph's end.
        if (kept > 0) {
            const whole = start.node.data;
            const piece = document.createTextNode(whole.slice(kept));
            cutOf(start.node).pieces.push(piece);
            made.add(piece);
            start.node.data = whole.slice(0, kept);
            start.node.after(piece);
            moved[0] = piece;
        }
        const held = together();
        moved[0].before(held);
        held.append(...moved);
    }

    /// A stretch wider than its line is let go, to break as it must rather than run out of the page; it keeps its place,
    /// so that what was cut is still known. A short stretch is not measured: measuring lays the page out at once, which
    /// a long page would feel.
    function letGoOfTheWide(holders) {
        const measured = holders.filter((held) => held.isConnected && held.textContent.length > fitsAnyLine);
        if (!measured.length)
            return;
        const page = document.documentElement.clientWidth;
        const wide = measured.filter((held) => {
            const box = blockOf(held);
            const room = Math.min(page, box && box.clientWidth ? box.clientWidth : page);
            return room > 0 && held.getBoundingClientRect().width > room;
        });
        for (const held of wide)
            held.style.whiteSpace = '';
    }

    function textNodesOf(root) {
        if (root.nodeType === Node.TEXT_NODE)
            return root.data.trim() && isSetHere(root) ? [root] : [];
        if (root.nodeType !== Node.ELEMENT_NODE || made.has(root) || !isSetHere(root.firstChild || root))
            return [];
        const found = [];
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, {
            acceptNode: (node) => (node.data.trim() && !made.has(node) && !cuts.has(node) && isSetHere(node)
                                       ? NodeFilter.FILTER_ACCEPT
                                       : NodeFilter.FILTER_REJECT),
        });
        for (let node = walker.nextNode(); node; node = walker.nextNode())
            found.push(node);
        return found;
    }

    /// Sets the text below the roots, which has not been set yet.
    function set(roots) {
        const nodes = new Set();
        for (const root of roots) {
            for (const node of textNodesOf(root))
                nodes.add(node);
        }
        for (const node of nodes) {
            if (endsParagraph(node) && !lastTwo.test(node.data)) {
                const start = tailBefore(node);
                if (start)
                    holdAcross(start, node);
            }
        }
        for (const node of nodes) {
            if (node.isConnected && isSetHere(node))
                hold(node, endsParagraph(node));
        }
        letGoOfTheWide(madeNow.splice(0));
    }

    if (!document.body)
        return;
    set([document.body]);
    const watcher = new MutationObserver((records) => {
        const fresh = [];
        for (const record of records) {
            if (record.type === 'characterData') {
                if (made.has(record.target))
                    continue;
                release(record.target, true);
                fresh.push(record.target);
                continue;
            }
            for (const node of record.removedNodes)
                release(node, false);
            for (const node of record.addedNodes) {
                if (!made.has(node))
                    fresh.push(node);
            }
        }
        set(fresh.filter((node) => node.isConnected));
        watcher.takeRecords();  // The changes made here.
    });
    watcher.observe(document.body, {childList: true, subtree: true, characterData: true});
})();
