/*
 * Makes message rows with a new identifier and a fixed time, and a fixture that shows them in a
 * window and settles after each append.
 */
#pragma once

#include "base/text.h"
#include "support/window.h"
#include "ui/kit/stack.h"
#include "ui/transcript/message_collection_view.h"

namespace kivra::test {

/// A row as the chat screen makes one.
inline MockMessage rowOf(MessageKind kind, const MockUser &user = MockUser::assistant(),
                         MockMessageSettings settings = {true, true})
{
    // The fixed time lets tests expect an exact label, such as 3:05 PM for 15:05.
    return {newIdentifier(), QDateTime(QDate(2026, 3, 7), QTime(15, 5)), std::move(kind), user, settings};
}

inline MockMessage textRow(const QString &text, const MockUser &user = MockUser::assistant())
{
    return rowOf(MessageKind::text(text), user);
}

/// A transcript that fills a phone-sized window.
class TranscriptFixture : public Fixture {
public:
    TranscriptFixture()
    {
        window->setLayout(column({transcript}));
        settle();
    }

    RowId append(const MockMessage &message)
    {
        // Ids count up from 1, so nextRow - 1 is the newest row. A test that appends to the
        // transcript directly has to advance nextRow as well.
        const RowId row = nextRow++;
        transcript->appendMessage(row, message);
        settle();
        return row;
    }

    template <class Cell>
    Cell *cellOf(RowId row) const
    {
        // Gives null both when the row has no cell at the moment and when its cell is of another
        // class.
        return dynamic_cast<Cell *>(transcript->cellOf(row));
    }

    std::unique_ptr<QWidget> window = makeWindow();
    MessageCollectionView *transcript = new MessageCollectionView;
    RowId nextRow = 1;
};

}  // namespace kivra::test
