// Benchmark text: a few hundred paragraphs of plain English prose, assembled from original sentences.
#pragma once

#include <string>
#include <vector>

namespace bench_font {

// Built once, on the first call, and shared by every later caller. Paragraphs picks sentences by
// index modulo the list's size, so adding, removing or reordering a sentence changes the text of
// every paragraph. Keep every sentence plain ASCII: LineBreakerBench.cpp widens each byte to one
// char32_t, and PangoBench.cpp passes the same bytes as UTF-8, so both benchmarks lay out
// identical characters only while no byte is above 127.
inline const std::vector<std::string>& Sentences() {
    static const std::vector<std::string> sentences = {
        "The harbour town woke slowly, its fishing boats rocking against the stone quay while gulls argued over "
        "the remains of yesterday's catch.",
        "Nobody remembered who had first painted the lighthouse red, but every spring someone climbed the "
        "scaffolding and painted it again.",
        "A good kitchen knife is less a tool than a promise: keep it sharp and dry, and it will never let you down.",
        "She measured the flour twice, because the recipe had been copied by hand from a card so old that the "
        "numbers had faded into guesses.",
        "The committee met on Thursdays in a draughty hall, where the tea urn hissed louder than any of the "
        "speakers.",
        "Rain arrived in the afternoon, first as a rumour on the hills and then as a grey curtain drawn across "
        "the valley.",
        "In the workshop the smell of sawdust and linseed oil hung in the air like a memory of every chair ever "
        "made there.",
        "Trains to the coast ran every hour, although the timetable admitted, in small print, that this was more "
        "of an aspiration than a fact.",
        "He kept a notebook for unusual words and a second notebook for the sentences in which he hoped to use "
        "them.",
        "The orchard had been planted by three generations, and each had chosen apples that the next one "
        "considered hopelessly old-fashioned.",
        "At the market the cheese seller offered samples with the solemnity of a priest and the patience of a "
        "diplomat.",
        "When the power failed, the village discovered that it owned an astonishing number of candles and very "
        "few matches.",
        "The bridge was narrow enough that drivers waved each other across with elaborate, slightly competitive "
        "courtesy.",
        "Her garden followed no plan; seeds went wherever the wind and her grandchildren happened to put them.",
        "Every map of the old quarter disagreed with every other, and the streets seemed to prefer it that way.",
        "The library's reading room was silent except for the turning of pages and, occasionally, a sneeze that "
        "echoed like thunder.",
        "Bicycles leaned against every railing, some of them so rusted that they had clearly become part of the "
        "architecture.",
        "The choir practised the same difficult passage for an hour, until the altos declared a temporary and "
        "entirely unofficial strike.",
        "Snow fell overnight and turned the allotments into a quiet field of white rectangles and buried "
        "wheelbarrows.",
        "The museum kept its most interesting objects in the basement, where only the caretaker and a family of "
        "mice could enjoy them.",
        "A ferry crossed the estuary twice a day, carrying commuters, schoolchildren, a postman and, on Fridays, "
        "an unusually calm goat.",
        "The recipe called for patience, which was the one ingredient that nobody in the household had ever "
        "managed to keep in stock.",
        "Walking home after the concert, they argued cheerfully about whether the encore had been planned or "
        "simply inevitable.",
        "The typewriter in the attic still worked, although its letter e stuck and its bell rang with the "
        "enthusiasm of a fire alarm.",
        "Along the canal the narrowboats were painted with roses and castles, each one a floating argument about "
        "good taste.",
        "The engineers checked the calculations again, found nothing wrong, and checked them once more out of "
        "sheer professional habit.",
        "Autumn arrived suddenly, as it always does, and the whole street spent a weekend sweeping leaves into "
        "neighbours' gardens.",
        "Her grandfather's watch ran four minutes fast, and the family had long since agreed to live on its "
        "time rather than the town's.",
        "The bakery opened at six, and by half past the queue stretched past the chemist, the bank and the "
        "bewildered tourist office.",
        "On clear nights the observatory opened its dome, and visitors took turns squinting at a planet that "
        "looked smaller than they had hoped.",
        "The village cricket match ended, as usual, in a draw, a disputed catch and an extraordinarily long tea.",
        "Printed timetables, faded posters and a lost umbrella made up the entire collection of the bus "
        "shelter's modest exhibition.",
        "Mountains surrounded the valley on three sides, so the weather arrived only from the south and always "
        "announced itself politely.",
        "The translator worked slowly, weighing each phrase as if it were a coin of uncertain value from a "
        "country she had never visited.",
        "Children built a dam across the stream every summer, and every autumn the stream quietly dismantled "
        "it.",
        "The old cinema showed films on Saturdays only, with an interval for ice cream that lasted longer than "
        "some of the films.",
    };
    // A reference to the static list: the 36 strings are never copied by this call.
    return sentences;
}

// `count` paragraphs of three to six sentences each, deterministic.
inline std::vector<std::string> Paragraphs(int count = 300) {
    // The same strings for every call, so the Pango and LineBreaker benchmarks lay out identical
    // paragraphs.
    const std::vector<std::string>& s = Sentences();
    // Built afresh by every call and returned by value; a count of zero or less gives an empty
    // vector.
    std::vector<std::string> paragraphs;
    // No randomness: paragraph i depends only on i, so every run and every benchmark sees the same
    // text.
    for (int i = 0; i < count; ++i) {
        std::string p;
        // The sentence count cycles 3, 4, 5, 6 as i goes 0, 1, 2, 3, 4...
        const int n = 3 + i % 4;
        for (int k = 0; k < n; ++k) {
            // One space between sentences, none before the first or after the last; a paragraph
            // ends with no terminator, which LineBreakerBench.cpp appends itself.
            if (k) p += ' ';
            // Sentence (7i + 5k) mod the list's size. With 36 sentences, paragraph 0 takes 0, 5,
            // 10, and paragraph 5 takes 35, 4, 9, 14. Because 5 and 36 share no factor, no
            // sentence repeats within a paragraph. Because 7 × 36 is a multiple of 36 and 36 of 4,
            // paragraph i + 36 repeats paragraph i. The casts to size_t keep the products out of
            // int.
            p += s[(static_cast<std::size_t>(i) * 7 + static_cast<std::size_t>(k) * 5) % s.size()];
        }
        // Moved, since p is rebuilt on the next pass.
        paragraphs.push_back(std::move(p));
    }
    return paragraphs;
}

}  // namespace bench_font
