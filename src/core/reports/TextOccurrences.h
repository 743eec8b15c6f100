#pragma once
// Where each of a set of needles occurs in a text, found in one pass over the text for all of them
// at once (an Aho-Corasick automaton): looking up many labels in a page of many megabytes then costs
// one scan, not one scan per label.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace qvx {

class TextOccurrences {
public:
    // `text` must outlive this object; the needles are copied.
    TextOccurrences(QStringView text, const QStringList& needles);

    // Exactly what QStringView::indexOf(needle, from) gives (case sensitive, from >= 0): from the
    // places collected in the pass, or by a search of the text for a needle not given at the start
    // or one so frequent that not all its places were kept.
    qsizetype indexOf(QStringView needle, qsizetype from) const;

private:
    struct Places {
        QList<qsizetype> starts; // in increasing order
        bool complete = true;    // false when more places exist than were kept
    };
    struct Node {
        QHash<char16_t, int> next;
        int fail = 0;
        int output = -1;     // the needle ending here, or -1
        int nextOutput = -1; // the nearest node on the fail chain with an output, or -1
    };

    void addNeedle(const QString& needle);
    void linkFailures();
    void scan();

    QStringView m_text;
    std::vector<Node> m_nodes;
    std::vector<int> m_fromRoot; // the root's transitions by character: most of a page starts no needle
    QStringList m_needles;
    std::vector<Places> m_places;
    QHash<QString, int> m_needleIndex;
};

} // namespace qvx
