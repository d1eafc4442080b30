#pragma once

// What a development build's list of sample replies reads from the stand-in bank, under "/dev/": a listing of the
// sample files in the manner of a code-hosting service's folder contents (entries with "name", "type" and
// "download_url"), each file with "{bank}" standing for the bank's address, and the two pictures that the prize-draw
// sample names.
//
//     StandInBank bank;
//     DeveloperShelf shelf(bank);
//     deployment.developerListAddress = shelf.listAddress().toString();

#include "bank/prize_artwork.h"
#include "bank/sample_replies.h"
#include "bank/stand_in_bank.h"

#include <QByteArray>
#include <QUrl>

namespace kivra::bank {

class DeveloperShelf {
public:
    /// Serves the `mock_*.json` files of the folder as they are on disk, read once.
    explicit DeveloperShelf(StandInBank &bank, const QString &folder = SampleReplies::sourceFolder());

    QUrl listAddress() const { return m_listAddress; }

private:
    QUrl m_listAddress;
};

}  // namespace kivra::bank
