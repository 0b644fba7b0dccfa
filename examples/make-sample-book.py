#!/usr/bin/env python3
"""Writes sample-book.json: a sample book for the host program.

The book is "The River Press", a handbook of setting type in the small printing houses of an imaginary river
country. Its prose is made here from sentence patterns and word lists with a fixed seed, so the same book comes
out every time: readable, though it says little. It has a title page and contents, eleven chapters in
two-column frames with section headings, footnotes, a long table that breaks across columns and pages, an
index, a colophon in a frame too small for it, and a note of errata in three narrow columns on the last page.
Composed, it shows widows, orphans, runts, an overset story and holes at the bottom of columns (a quotation
that keeps its lines together, chapters that start in a new column, headings kept with their first lines);
contents and index entries cut off from their topics by a column break; and, in the errata, a note kept
together that is longer than a column, a table that leaves one row to the next column and a last column of
two lines.

    python3 examples/make-sample-book.py            # writes examples/sample-book.json
    python3 examples/make-sample-book.py OUT.json
    python3 examples/make-sample-book.py --pages 318 OUT.json   # a longer book: the chapters told again
    python3 examples/make-sample-book.py --help

With --pages N the book has N pages: its chapters are repeated (numbered on, with new prose) as often as it
takes to fill them, about 39 pages each time; the 42-page book holds them once.
"""
import argparse
import json
import os
import random
import sys

SEED = 1729
PAGE = {"width": 432, "height": 648, "margins": {"top": 48, "left": 42, "bottom": 54, "right": 42}}
PAGES = 42
BOOK_PAGES = [3, 41]
INDEX_PAGES = [42, 42]
REPEATS = 1  # times the chapters are told
PAGES_PER_REPEAT = 39

# ---- Word lists -------------------------------------------------------------------------------------------

PEOPLE = ["Ada Morrow", "the elder Quill", "Tomas Brenn", "Mirela Vost", "old Hanne Ferris", "the widow Lark",
          "Jonas Peel", "Edda Marsh", "the journeyman Oskar", "Lise Tanner", "Pieter Hollin", "Marta Greve"]
TOWNS = ["Fellmouth", "Carrow", "Lindhaven", "Brackwater", "Osterford", "Millbridge", "Saltmere", "Haddon Reach",
         "Wyke", "Thornbury"]
TOOLS = ["the composing stick", "the galley", "the chase", "the quoin", "the lead rule", "the type case",
         "the bodkin", "the mallet", "the planer", "the proof press", "the make-ready sheet", "the tympan"]
MATERIALS = ["linen rag", "cotton paper", "laid paper", "wove paper", "oak-gall ink", "lamp-black ink",
             "hard-sized paper", "soft book paper", "vellum", "pasteboard"]
QUALITIES = ["even", "open", "tight", "crowded", "generous", "narrow", "steady", "uneven", "patient", "careful",
             "quiet", "sharp", "plain", "sound", "light", "dark", "measured", "loose"]
ADVERBS = ["slowly", "carefully", "without hurry", "by eye", "by habit", "with some reluctance", "at first light",
           "late in the evening", "in the winter months", "after the river rose", "more often than not",
           "almost always", "now and then"]
VERBS_PAST = ["adjusted", "measured", "corrected", "reset", "tightened", "loosened", "proofed", "counted",
              "weighed", "trimmed", "balanced", "respaced", "recast", "marked"]

CHAPTERS = [
    ("The River and the Press", ["the river trade", "the press rooms", "the first printers", "the ferry towns"],
     ["river", "press room", "ferry", "quay", "barge", "river trade", "paper mill"]),
    ("Type and Its Cases", ["upper and lower case", "sorts and founts", "the weight of metal", "worn type"],
     ["type case", "sort", "fount", "ligature", "em quad", "en quad", "capital"]),
    ("The Measure of a Line", ["the column measure", "word spacing", "letter spacing", "justification"],
     ["measure", "word space", "justification", "line", "column", "tracking", "glyph scaling"]),
    ("Leading and the Page", ["lead between lines", "the baseline", "the depth of a column", "white space"],
     ["leading", "baseline", "column depth", "margin", "gutter", "white space", "page"]),
    ("Paper and Ink", ["choosing a paper", "the grain of the sheet", "mixing ink", "drying rooms"],
     ["paper", "grain", "deckle", "ink", "sheet", "drying loft", "watermark"]),
    ("Widows, Orphans and Runts", ["the lonely line", "the orphaned first line", "short last lines",
                                   "keeping lines together"],
     ["widow", "orphan", "runt", "paragraph", "keep option", "column break", "last line"]),
    ("Rivers in the Text", ["how rivers form", "seeing rivers", "mending a river", "rivers and hyphens"],
     ["river", "word space", "hyphenation", "justification", "proof", "line break"]),
    ("Notes, Tables and Figures", ["the footnote", "tables that run on", "figures in the margin",
                                   "keeping rows together"],
     ["footnote", "table", "row", "figure", "cell", "reference mark"]),
    ("Proofs and Corrections", ["pulling a proof", "the reader's marks", "the second proof", "the last look"],
     ["proof", "correction", "galley", "proof mark", "revise", "margin note"]),
    ("Folding and Binding", ["the signature", "folding by hand", "sewing the quires", "boards and cloth"],
     ["signature", "quire", "fold", "binding", "board", "spine", "folio"]),
    ("Copy-Fitting", ["counting the copy", "fitting by spacing", "fitting by size", "the fitted page"],
     ["copy-fitting", "tracking", "point size", "word space", "line count", "overset"]),
]

INDEX_TOPICS = [
    {"name": "baseline"}, {"name": "binding"}, {"name": "capital"},
    {"name": "column", "sub": ["column depth", "column break"]}, {"name": "copy-fitting"}, {"name": "deckle"},
    {"name": "footnote"}, {"name": "galley"}, {"name": "glyph scaling"}, {"name": "grain"}, {"name": "gutter"},
    {"name": "hyphenation"}, {"name": "justification"}, {"name": "keep option"}, {"name": "leading"},
    {"name": "ligature"}, {"name": "margin"}, {"name": "measure"}, {"name": "orphan"}, {"name": "overset"},
    {"name": "point size"}, {"name": "quire"}, {"name": "river", "sub": ["river trade"]}, {"name": "runt"},
    {"name": "signature"}, {"name": "table"}, {"name": "tracking"}, {"name": "watermark"}, {"name": "white space"},
    {"name": "widow"}, {"name": "word space"},
]

# ---- Sentences --------------------------------------------------------------------------------------------

# Each pattern is a whole sentence; {t} and {u} are terms of the chapter, the rest come from the lists above.
PATTERNS = [
    "In {town} the printers spoke of the {t} as if it were a neighbour, and nobody thought this strange.",
    "{Person} kept a notebook on the {t}, and most of what we know about it comes from those pages.",
    "{A_q} {t} was the first thing a visitor noticed, long before he could read a word of the page.",
    "The {t} and the {u} were never discussed apart, because a change in one always showed in the other.",
    "Every apprentice learned to judge the {t} by eye before he was allowed to touch {tool}.",
    "When the work was {q}, the {t} could be {verb} {adv}, and the page came out the better for it.",
    "It is easy to say that the {t} should be {q}; it is harder to say how much, and the old shops rarely agreed.",
    "{Person} once {verb} a whole forme because the {t} looked {q} in the second column.",
    "The printers of {town} preferred {material}, which took the ink well and forgave {a_q} {t}.",
    "There were rules for the {t}, but the better compositors treated them as advice rather than law.",
    "A page is read as a whole before it is read line by line, and the {t} decides much of that first impression.",
    "Nobody in {town} would let {a_q} {u} pass, even when the customer was waiting at the door.",
    "The {t} changes with the size of the type, so a setting that suits one page may spoil the next.",
    "{Person} taught that the {t} must be settled before the {u}, and the shop followed that order for years.",
    "Some of the river shops {verb} the {t} {adv}; others left it alone and trusted the reader.",
    "A good proof shows the {t} plainly, and a reader with a steady eye will mark what is wrong with it.",
    "In the long evenings the journeymen argued about the {t}, and the arguments were usually better than the beer.",
    "What looks {q} under the lamp may look quite different by daylight, and the {t} is no exception.",
    "The account books of {town} record how many hours went into the {t}, and the numbers are not small.",
    "It was said in {town} that you could tell a shop by its {t}, as you can tell a cook by her bread.",
    "The compositor's task is to make the {t} invisible, so that the reader meets the words and nothing else.",
    "With {tool} in one hand and the copy in the other, the setter {verb} the {t} {adv}.",
    "{A_q} {u} draws the eye away from the text, and a reader who notices it has already been distracted.",
    "Old {Person2} liked to say that the {t} was a matter of manners rather than of mathematics.",
    "There is no single right answer for the {t}; there are only answers that suit one page better than another.",
    "The river carried paper down from the mills and carried finished books back up, and the {t} travelled with them.",
    "Most of the disputes between master and journeyman were about time, and many of them were about the {t}.",
    "Even the smallest shop kept {number} founts of type, and each of them asked for its own {t}.",
    "A careful setter {verb} the {u} before he touched the {t}, because the order of the work mattered.",
    "The {t} was taught by example: the master set a line, and the apprentice set the next one beside it.",
    "Ask three compositors about the {t} and you will hear four opinions, each of them defended with some heat.",
    "The first rule of the {t} in {town} was simple: if the reader notices it, it is wrong.",
    "Winter was the season for the {t}, when the river froze and the shops had time to do things properly.",
    "A customer rarely asked about the {t}, but he always knew when it had been neglected.",
    "The masters of {town} wrote down very little about the {t}; they preferred to show it at the case.",
    "Between the {t} and the {u} there was always some give and take, and knowing how much was the craft.",
    "The old price lists charge extra for {a_q} {t}, which tells us how much work it was thought to be.",
    "On a long book the {t} was checked every evening, so that a fault did not run on for a hundred pages.",
    "The {t} of a page can be judged at arm's length, with the eyes half closed, as {Person} advised.",
    "Visitors from {town} were shown the {t} first, the way other towns showed off their bridges.",
    "There is a letter from {Person} complaining that the {t} of a rival shop was {q} from cover to cover.",
    "If the {t} went wrong, the whole sheet was pulled again, and the paper was charged to the setter.",
    "The best way to learn the {t}, the river printers said, was to spoil a great many pages of it.",
    "In the small shops one man saw to the {t} and the {u} alike, and his habits became the house style.",
    "The {t} looks simple in a finished book, which is exactly what the compositor intended.",
    "A pamphlet could live with {a_q} {t}; a book that would be read for years could not.",
    "The river towns traded their habits along with their paper, so the {t} of {town} was copied widely.",
    "Reading old books from {town}, one can still see where a setter struggled with the {t}.",
    "The apprentices of {town} were made to set the same page three times, each time with a different {t}.",
]

NUMBERS = ["two", "three", "four", "five", "six", "seven", "eight", "a dozen"]

FOOTNOTES = [
    "The notebook survives in the town library of {town}, though several of its pages are missing.",
    "This was the common practice until the great flood, after which most shops changed their habits.",
    "{Person} gives a different account, but it was written many years later and from memory.",
    "The same word was used for the tool and for the measure it gave, which caused some confusion.",
    "A shop's wages were paid by the thousand ens set, so every line counted twice.",
    "The custom is still kept in {town}, where the printers meet on the first Monday of the month.",
    "See the table of sizes in chapter eight for the values most shops used.",
    "The figures are from the account books of the press at {town} and may not hold for other shops.",
]

QUOTE = ("Set the line, then look at the page; set the page, then look at the book. A fault that is hidden in the "
         "line shows in the page, and a fault that is hidden in the page shows in the book. The reader never "
         "sees the line alone, so neither should the setter. Look once more before the forme is locked, and "
         "once more after the first sheet is pulled; what you did not see then, the reader will see for you.")


class Prose:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.recent = []

    def pick(self, items):
        return self.rng.choice(items)

    def sentence(self, terms):
        # No pattern comes back while it is among the last dozen used.
        pattern = self.pick([p for p in PATTERNS if p not in self.recent])
        self.recent = (self.recent + [pattern])[-12:]
        q = self.pick(QUALITIES)
        a_q = ("an " if q[0] in "aeiou" else "a ") + q
        t, u = self.rng.sample(terms, 2)
        text = pattern.format(t=t, u=u, town=self.pick(TOWNS), Person=self.pick(PEOPLE), a_q=a_q,
                              A_q=a_q[0].upper() + a_q[1:],
                              Person2=self.pick(PEOPLE).replace("the ", "").replace("old ", ""),
                              tool=self.pick(TOOLS), material=self.pick(MATERIALS), q=q,
                              verb=self.pick(VERBS_PAST), adv=self.pick(ADVERBS), number=self.pick(NUMBERS))
        return text[0].upper() + text[1:]

    def paragraph(self, terms, sentences):
        return " ".join(self.sentence(terms) for _ in range(sentences))

    def footnote(self):
        return self.pick(FOOTNOTES).format(town=self.pick(TOWNS), Person=self.pick(PEOPLE))


def size_table():
    # Every size three times, set solid and leaded by a tenth and a fifth: long enough to fill three columns, so
    # that it runs over at least one break between frames whatever the text before it.
    rows = [["Size", "Leading", "Use"]]
    uses = ["notes", "captions", "tables", "indexes", "small books", "pamphlets", "books", "long reading",
            "primers", "headings", "titles", "posters"]
    sizes = [5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 9.5, 10, 10.5, 11, 11.5, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26,
             28, 30, 32, 36, 40, 42, 48, 54, 60, 66, 72, 84, 96]
    for i, size in enumerate(sizes):
        use = uses[min(i * len(uses) // len(sizes), len(uses) - 1)]
        rows.append([f"{size:g} pt", f"{size:g} pt (solid)", use])
        for factor in (1.1, 1.2):
            rows.append([f"{size:g} pt", f"{round(size * factor * 2) / 2:g} pt", use])
    return {"rows": rows, "widths": [44, 66, 57], "style": "TableText", "inset": 2, "rowKeep": [0]}


def book(prose):
    paras = []
    footnote_every = 7
    count = 0
    for number, (title, sections, terms) in enumerate(CHAPTERS * REPEATS, 1):
        chapter = (number - 1) % len(CHAPTERS) + 1  # a repeated chapter keeps its quotation or table
        paras.append({"style": "Chapter", "text": f"{number}. {title}"})
        for s, section in enumerate(sections):
            paras.append({"style": "Section", "text": section[0].upper() + section[1:]})
            for p in range(5 + (number + s) % 2):
                text = prose.paragraph(terms, prose.rng.randint(3, 7))
                style = "BodyFirst" if p == 0 else "Body"
                count += 1
                if count % footnote_every == 0:
                    cut = text.find(". ") + 1 if text.find(". ") > 0 else len(text)
                    paras.append({"style": style, "runs": [text[:cut], {"footnote": [
                        {"style": "Footnote", "text": prose.footnote()}]}, text[cut:]]})
                else:
                    paras.append({"style": style, "text": text})
            if chapter == 6 and s == 3:
                # A quotation that keeps its lines together: it moves to the next column whole and leaves a hole.
                paras.append({"style": "Quote", "text": QUOTE})
            if chapter == 8 and s == 1:
                paras.append({"style": "Body", "text": "The sizes that the river shops kept, with the leading "
                              "they usually gave them and the work they were used for, were these:"})
                paras.append({"table": size_table()})
                paras.append({"style": "Body", "text": prose.paragraph(terms, 4)})
    return paras


ERRATA_KEPT = ("The reader is asked to note the corrections below before using the tables of this handbook. "
               "They were found after the sheets had been printed, and the printer preferred a page of errata "
               "to a second impression. The note is kept in one piece, as the custom of the river shops "
               "required, though it runs longer than a column and so cannot be kept whole by any setting of the "
               "frame.")
ERRATA_TABLE = {"rows": [["Page", "For", "Read"], ["12", "quion", "quoin"], ["27", "ledding", "leading"],
                         ["33", "gally", "galley"], ["35", "tympany", "tympan"], ["38", "bodkins", "bodkin"],
                         ["40", "quiers", "quires"]],
                "widths": [26, 40, 40], "style": "Colophon", "inset": 1}


def errata():
    # A note that keeps its lines together but is longer than a column (the next column starts against its
    # keep), a small table that leaves one row to the last column, and a last column of a few lines.
    return [{"style": "Colophon", "text": ERRATA_KEPT, "attrs": {"keepLines": "all"}},
            {"style": "Colophon", "text": "The list is short, and most of its entries concern the spelling of "
                                          "the tools; the figures of the tables are right."},
            {"table": ERRATA_TABLE},
            {"style": "Colophon", "text": "The printer regrets these faults."}]


def description():
    prose = Prose(SEED)
    serif = "Liberation Serif"
    styles = {
        "Body": {"font": serif, "size": 9.5, "leading": 11.5, "align": "justify", "firstIndent": 10,
                 "hyphenate": True, "keepLines": False},
        "BodyFirst": {"basedOn": "Body", "firstIndent": 0},
        "Chapter": {"font": serif, "fontStyle": "Bold", "size": 15, "leading": 18, "spaceAfter": 12,
                    "align": "left", "start": "column", "keepWithNext": 2, "hyphenate": False},
        "Section": {"font": serif, "fontStyle": "Bold Italic", "size": 10.5, "leading": 13, "spaceBefore": 8,
                    "spaceAfter": 3, "align": "left", "keepWithNext": 2, "hyphenate": False},
        "Quote": {"basedOn": "Body", "fontStyle": "Italic", "leftIndent": 10, "rightIndent": 10, "firstIndent": 0,
                  "spaceBefore": 6, "spaceAfter": 6, "keepLines": "all"},
        "Footnote": {"font": serif, "size": 7.5, "leading": 9, "align": "left", "leftIndent": 0},
        "TableText": {"font": "Liberation Sans", "size": 7.5, "leading": 9, "align": "left"},
        "Title": {"font": serif, "fontStyle": "Bold", "size": 28, "leading": 34, "align": "center"},
        "Subtitle": {"font": serif, "fontStyle": "Italic", "size": 13, "leading": 18, "align": "center",
                     "spaceBefore": 6},
        "ContentsTitle": {"font": serif, "fontStyle": "Bold", "size": 13, "leading": 18, "spaceAfter": 6},
        # The page numbers stand against the right edge of the contents' frames (348 pt wide).
        "TOC1": {"font": serif, "fontStyle": "Bold", "size": 9.5, "leading": 12, "spaceBefore": 4,
                 "tabs": [{"position": 348, "align": "right"}]},
        "TOC2": {"font": serif, "size": 9, "leading": 11, "leftIndent": 12,
                 "tabs": [{"position": 348, "align": "right", "leader": "."}]},
        "IndexHead": {"font": serif, "fontStyle": "Bold", "size": 10, "leading": 13, "spaceBefore": 6},
        "Index1": {"font": serif, "size": 8.5, "leading": 10.5},
        "Index2": {"font": serif, "size": 8.5, "leading": 10.5, "leftIndent": 10},
        "Colophon": {"font": serif, "size": 8, "leading": 10, "align": "justify"},
    }
    colophon = [{"style": "Colophon", "text": prose.paragraph(["press room", "paper", "ink", "binding"], 5)}
                for _ in range(3)]
    return {
        "page": PAGE,
        "pages": PAGES,
        "footnoteOptions": {"spaceBefore": 10, "spaceBetween": 3},
        "paragraphStyles": styles,
        "defaultStyle": "Body",
        "indexOptions": {"sectionHeading": "IndexHead", "levels": ["Index1", "Index2"]},
        "stories": {
            "title": [{"style": "Title", "text": "The River Press"},
                      {"style": "Subtitle", "text": "A handbook of setting type in the river towns"}],
            "book": book(prose),
            "colophon": colophon,
            "errata": errata(),
        },
        "contents": {"name": "Contents", "title": "Contents", "story": "contents", "titleStyle": "ContentsTitle",
                     "entries": [{"style": "Chapter", "level": 1, "entryStyle": "TOC1"},
                                 {"style": "Section", "level": 2, "entryStyle": "TOC2"}]},
        "index": {"story": "index", "topics": INDEX_TOPICS},
        "frames": [
            {"page": 1, "bounds": [42, 72, 348, 110], "story": "title"},
            {"page": 1, "bounds": [42, 200, 348, 394], "story": "contents"},
            {"page": 2, "bounds": [42, 48, 348, 420], "story": "contents"},
            {"page": 2, "bounds": [42, 500, 348, 94], "story": "colophon"},
            {"pages": BOOK_PAGES, "columns": 2, "gutter": 14, "story": "book"},
            {"page": INDEX_PAGES[0], "bounds": [42, 48, 348, 396], "columns": 2, "gutter": 14, "story": "index"},
            {"page": INDEX_PAGES[0], "bounds": [42, 476, 348, 118], "columns": 3, "gutter": 12, "story": "errata"},
        ],
    }


def set_pages(pages):
    # Two pages of title and contents, the book, and the index on the last page.
    global PAGES, BOOK_PAGES, INDEX_PAGES, REPEATS
    PAGES = pages
    BOOK_PAGES = [3, pages - 1]
    INDEX_PAGES = [pages, pages]
    REPEATS = max(1, round((pages - 3) / PAGES_PER_REPEAT))


def parse_arguments(args):
    parser = argparse.ArgumentParser(
        prog="make-sample-book.py",
        description="Writes the sample book, a document description for the host program: the same book every time.")
    parser.add_argument("--pages", type=page_count, default=PAGES, metavar="N",
                        help=f"pages of the book, 4 to 10000 (default {PAGES}); its chapters are told again, about "
                             f"{PAGES_PER_REPEAT} pages each time, until they fill them")
    parser.add_argument("out", nargs="?", metavar="OUT.json",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample-book.json"),
                        help="the file to write (default: sample-book.json beside this script); "
                             "a name that starts with '-' follows '--'")
    return parser.parse_args(args)


def page_count(text):
    if not text.isdigit() or not 4 <= int(text) <= 10000:
        raise argparse.ArgumentTypeError(f"the book has 4 to 10000 pages, not '{text}'")
    return int(text)


def main():
    options = parse_arguments(sys.argv[1:])
    set_pages(options.pages)
    text = json.dumps(description(), indent=1, ensure_ascii=False)
    with open(options.out, "w", encoding="utf-8") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
