/*
 * Builds the two-line stock texts, with dashes for missing parts, and normalises line breaks after
 * decoding.
 */
#include "content/dorvel_c_text.h"

#include "content/line_breaks.h"

namespace kivra {

QString DorvelCText::groupStock() const
{
    return symbolNm.value_or("-") + '\n' + symbol.value_or("-");
}

QString DorvelCText::groupStockChange() const
{
    return quoteChange.value_or("--") + "\n(" + quoteChangePercent.value_or("--") + ')';
}

void DorvelCText::didDecode()
{
    // Rows in HTML keep their tags, which still have to be rendered as markup.
    if (cUseHtml.value_or(false))
        return;
    if (cLabel)
        cLabel = withLineFeeds(*cLabel);
    if (cText)
        cText = withLineFeeds(*cText);
}

}  // namespace kivra
