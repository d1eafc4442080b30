/*
 * Bounds a message's page size after decoding, builds the chat's own text messages and orders a
 * message's rows by a table column. The sort returns the rows untouched for an index it cannot
 * use, while a table without columns yields nothing.
 */
#include "content/dorvel_content.h"

#include "content/content_code.h"
#include "content/page_bounds.h"
#include "content/sorter.h"

namespace kivra {

KIVRA_DEFINE_LARGE_RECORD(DorvelContent);
KIVRA_DEFINE_CODEC(DorvelContent);

void DorvelContent::didDecode()
{
    // With only one side given, 0 stands in for the other in the calculation, and only the given
    // side is written back.
    if (!htmlHeight && !htmlWidth)
        return;
    const QSizeF size = boundedPageSize({htmlWidth.value_or(0), htmlHeight.value_or(0)});
    if (htmlWidth)
        htmlWidth = static_cast<float>(size.width());
    if (htmlHeight)
        htmlHeight = static_cast<float>(size.height());
}

DorvelContent DorvelContent::fromText(const QString &message)
{
    DorvelContent record;
    record.type = ContentCode::text;
    record.text = message;
    return record;
}

std::optional<QList<DorvelDataList>> DorvelContent::arrangedDataList(std::span<const Sorter::Key> columns,
                                                                     qint64 sortIndex, bool isIncrease) const
{
    // Tested before the empty check, so -1 returns the rows even when there are no columns.
    if (sortIndex == unsorted)
        return dataList;
    if (columns.empty())
        return std::nullopt;
    if (sortIndex < 0 || sortIndex >= std::ssize(columns))
        return dataList;
    // With three columns, indexes 0 to 2 get here; 3 has already returned the rows as they came.
    // An absent list goes in as an empty one.
    return Sorter::arrangeTarget(columns[sortIndex], dataList.value_or(QList<DorvelDataList>()), isIncrease);
}

}  // namespace kivra
