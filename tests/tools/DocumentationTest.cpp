// The README and docs/host-layer.md against the build's own declaration of the host's layers
// (cmake/HostLayers.cmake, given to this program as CORVANE_HOST_LAYER_DECLARATIONS): their lists of layers,
// the order and dependencies the map gives, one row per layer in each layout table, and the private identifier
// range of every layer that uses one. A layer added, moved or renamed in the build fails here until both say so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string name;
    std::set<std::string> uses;  // the layers it names
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "base objmodel=base ... layout=text,font ...", bottom-up.
std::vector<Layer> DeclaredLayers() {
    std::vector<Layer> layers;
    for (const std::string& entry : Split(CORVANE_HOST_LAYER_DECLARATIONS, ' ')) {
        const auto equals = entry.find('=');
        Layer layer{entry.substr(0, equals), {}};
        if (equals != std::string::npos)
            for (const std::string& use : Split(entry.substr(equals + 1), ',')) layer.uses.insert(use);
        layers.push_back(layer);
    }
    return layers;
}

std::vector<std::string> Names(const std::vector<Layer>& layers) {
    std::vector<std::string> names;
    for (const Layer& layer : layers) names.push_back(layer.name);
    return names;
}

std::string ReadSource(const std::string& relative) {
    std::ifstream in(fs::path(CORVANE_SOURCE_DIR) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every match of the first group of `pattern` in `text`, in order.
std::vector<std::string> AllOf(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), re); m != std::sregex_iterator(); ++m)
        found.push_back((*m)[1].str());
    return found;
}

// The text after `start` up to the first `end` after it; empty when `start` is not there.
std::string Between(const std::string& text, const std::string& start, const std::string& end) {
    const auto from = text.find(start);
    if (from == std::string::npos) return {};
    const auto begin = from + start.size();
    return text.substr(begin, text.find(end, begin) - begin);
}

// The first cells of the table under the heading `heading`, each row's text. The table is one block of rows:
// a row of it found after a line that is no row (a blank line splits a table in two) fails the test.
std::vector<std::string> FirstCells(const std::string& text, const std::string& heading) {
    std::vector<std::string> cells;
    bool inSection = false, inTable = false, ended = false;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("#", 0) == 0) {
            if (inSection) break;
            inSection = line == heading;
            continue;
        }
        if (!inSection) continue;
        const bool row = line.rfind("|", 0) == 0;
        if (row && ended) ADD_FAILURE() << "the table under '" << heading << "' is split before: " << line;
        if (!row) {
            ended = ended || inTable;
            continue;
        }
        inTable = true;
        const auto cell = line.substr(1, line.find('|', 1) - 1);
        if (cell.find("---") == std::string::npos && Trim(cell) != "folder") cells.push_back(cell);
    }
    EXPECT_FALSE(cells.empty()) << "no table under '" << heading << "'";
    return cells;
}

// Each layer has one row of the table (a row may name several folders); no folder has two.
void ExpectOneRowPerLayer(const std::vector<std::string>& cells, const std::vector<Layer>& layers, const char* file) {
    std::map<std::string, int> rows;
    for (const std::string& cell : cells)
        for (const std::string& folder : AllOf(cell, "`([^`]+)`")) ++rows[folder];
    for (const auto& [folder, count] : rows) EXPECT_EQ(count, 1) << file << ": " << folder << " has " << count << " rows";
    for (const Layer& layer : layers)
        EXPECT_EQ(rows.count("host/" + layer.name + "/"), 1u) << file << " has no row for host/" << layer.name << "/";
}

TEST(Documentation, TheReadmeListsTheHostLayersAsTheBuildDeclaresThem) {
    const std::vector<Layer> layers = DeclaredLayers();
    ASSERT_GT(layers.size(), 5u);
    const std::string readme = ReadSource("README.md");
    std::string list = Between(readme, "each using only the layers below it (", ";");
    std::replace(list.begin(), list.end(), '\n', ' ');
    std::vector<std::string> named;
    for (const std::string& name : Split(list, ',')) named.push_back(Trim(name));
    EXPECT_EQ(named, Names(layers)) << "README.md: the host's layers, bottom-up";
    ExpectOneRowPerLayer(FirstCells(readme, "## Layout"), layers, "README.md");
}

// The host map has one row for each folder of the user-interface and the scripting plug-in, in the table of
// its section, and no row for a folder that is not there.
TEST(Documentation, TheHostMapHasARowForEveryFolderOfThePlugIns) {
    const std::string map = ReadSource("docs/host-layer.md");
    const struct {
        const char* folder;
        const char* heading;
    } plugIns[] = {{"gui", "## The user-interface plug-in's folders"},
                   {"scripting", "## The scripting plug-in's folders"}};
    for (const auto& plugIn : plugIns) {
        std::set<std::string> folders, rows;
        for (const auto& entry : fs::directory_iterator(fs::path(CORVANE_SOURCE_DIR) / plugIn.folder))
            if (entry.is_directory())
                folders.insert(std::string(plugIn.folder) + "/" + entry.path().filename().string() + "/");
        for (const std::string& cell : FirstCells(map, plugIn.heading))
            for (const std::string& folder : AllOf(cell, "`([^`]+)`")) EXPECT_TRUE(rows.insert(folder).second) << folder;
        EXPECT_EQ(rows, folders) << "docs/host-layer.md: the rows of " << plugIn.folder << "/";
    }
}

// The README's row of examples/ names every file the folder holds.
TEST(Documentation, TheReadmeNamesEveryExample) {
    std::string row;
    for (const std::string& line : Lines(ReadSource("README.md")))
        if (line.rfind("| `examples/` |", 0) == 0) row = line;
    ASSERT_FALSE(row.empty()) << "README.md has no row for examples/";
    for (const auto& entry : fs::directory_iterator(fs::path(CORVANE_SOURCE_DIR) / "examples")) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(row.find("`" + name + "`"), std::string::npos)
            << "README.md: the examples row does not name " << name;
    }
}

TEST(Documentation, TheHostMapGivesTheLayersTheirOrderAndWhatEachUses) {
    const std::vector<Layer> layers = DeclaredLayers();
    const std::string map = ReadSource("docs/host-layer.md");
    // The chain: "base -> objmodel -> ... -> desc", side by side where a comma stands.
    std::string chain;
    for (const std::string& line : Lines(map))
        if (line.rfind("    " + layers.front().name + " ->", 0) == 0) chain = line;
    std::string words = chain;
    std::replace(words.begin(), words.end(), ',', ' ');
    std::vector<std::string> order;
    for (std::string word : Split(words, ' '))
        if (word != "->") order.push_back(word);
    EXPECT_EQ(order, Names(layers)) << "docs/host-layer.md: the chain of layers";

    // After it, what each layer stands on where that is not the layer before it in the chain:
    // "(`font` stands on `base` alone; `text` on `cmd`; `layout` on `text` and `font`; ...)".
    const std::string uses = Between(map, chain + "\n\n(", ".)");
    std::map<std::string, std::set<std::string>> said;
    for (const std::string& clause : Split(uses, ';')) {
        const std::vector<std::string> named = AllOf(clause, "`([^`]+)`");
        if (!named.empty()) said[named.front()] = std::set<std::string>(named.begin() + 1, named.end());
    }
    for (size_t i = 1; i < layers.size(); ++i) {
        const auto found = said.find(layers[i].name);
        const std::set<std::string> expected =
            found != said.end() ? found->second : std::set<std::string>{layers[i - 1].name};
        EXPECT_EQ(layers[i].uses, expected) << "docs/host-layer.md: what '" << layers[i].name << "' stands on";
    }
    for (const auto& clause : said)
        EXPECT_TRUE(std::count(order.begin(), order.end(), clause.first))
            << "docs/host-layer.md names no layer " << clause.first;

    ExpectOneRowPerLayer(FirstCells(map, "## Layout of host/"), layers, "docs/host-layer.md");
}

// The identifiers paragraph gives each layer's private range ("db 0x70010000, cmd 0x70020000, ..."): every range
// the host's code uses is there, named by a layer that uses it.
TEST(Documentation, TheHostMapGivesEveryPrivateIdentifierRange) {
    const std::vector<std::string> names = Names(DeclaredLayers());
    const std::string map = ReadSource("docs/host-layer.md");
    const std::string paragraph = Between(map, "\nIdentifiers.", "\n\n");
    std::map<std::string, std::string> documented;  // range ("0x7001") -> layer
    const std::regex pair("([a-z]+)\\s+(0x70[0-9A-F]{2})0000");
    for (auto m = std::sregex_iterator(paragraph.begin(), paragraph.end(), pair); m != std::sregex_iterator(); ++m)
        documented[(*m)[2].str()] = (*m)[1].str();
    ASSERT_FALSE(documented.empty()) << "docs/host-layer.md: no identifier ranges";

    std::map<std::string, std::set<std::string>> used;  // range -> the layers whose code uses it
    const std::regex number("\\b(0x70[0-9A-F]{2})[0-9A-F]{4}\\b");
    for (const std::string& layer : names)
        for (const auto& entry : fs::directory_iterator(fs::path(CORVANE_SOURCE_DIR) / "host" / layer)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string code(std::istreambuf_iterator<char>(in), {});
            for (auto m = std::sregex_iterator(code.begin(), code.end(), number); m != std::sregex_iterator(); ++m)
                used[(*m)[1].str()].insert(layer);
        }
    for (const auto& [range, layers] : used)
        EXPECT_TRUE(documented.count(range)) << "docs/host-layer.md does not give the range " << range
                                             << "0000 that host/" << *layers.begin() << "/ uses";
    for (const auto& [range, layer] : documented) {
        EXPECT_TRUE(std::count(names.begin(), names.end(), layer)) << "docs/host-layer.md: no layer " << layer;
        EXPECT_TRUE(used[range].count(layer)) << "docs/host-layer.md gives " << layer << " the range " << range
                                              << "0000, which its code does not use";
    }
}

}  // namespace
