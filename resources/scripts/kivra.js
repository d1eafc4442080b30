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
    ].join('\n');
    (document.head || document.documentElement).appendChild(style);
})();
