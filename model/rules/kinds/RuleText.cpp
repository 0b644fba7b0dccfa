#include "model/rules/kinds/RuleText.h"

namespace corvane::model {

PMString RuleNumberText(double value) {
    PMString text;
    text.AppendNumber(PMReal(value), 3);
    return text;
}

void SetRuleText(PMString* out, const char* key, const PMString& first, const PMString& second) {
    if (!out) return;
    PMString text;
    text.SetKey(key);
    text.Translate();
    if (!first.empty() || !second.empty()) StringUtils::ReplaceStringParameters(&text, first, second);
    text.SetTranslatable(kFalse);
    *out = text;
}

std::vector<StringTableEntry> RuleKindStrings() {
    return {
        {"0xBA400kFixKeepViolationStringKey", "The first line of this column breaks a keep option."},
        {"0xBA400kecommendedFixKeepViolationStringKey",
         "Loosen the paragraphs before the column break so that the kept lines can move together."},
        {"0xBA400kFixColumnHolesViolationStringKey", "The text stops short of the column bottom."},
        {"0xBA400kRecommendedFixColumnHolesViolationStringKey",
         "Loosen the paragraphs of the column so that they fill it."},
        {"0xBA400kFixStoryWithShorLastColStringKey", "The last column holds ^2 lines; it should hold at least ^1."},
        {"0xBA400kRecommendedFixStoryWithShorLastColStringKey",
         "Loosen the story so that more lines run into its last column."},
        {"0xBA400kFixStoryOversetsViolationStringKey", "The story does not fit its frames."},
        {"0xBA400kRecommendedFixStoryOversetsViolationStringKey", "Tighten the story until it fits."},
        {"0xBA400kFixParagraphWidowsViolationStringKey", "The last line of the paragraph is a runt: ^2, less than ^1."},
        {"0xBA400kRecommendedFixParagraphWidowsViolationStringKey",
         "Tighten the paragraph to pull the runt up, or loosen it to lengthen the last line."},
        {"0xBA400kFitParagraphToMinLineCountViolationStringKey",
         "The paragraph has ^2 lines; it should have at least ^1."},
        {"0xBA400kRecommendedFitParagraphToMinLineCountViolationStringKey",
         "Loosen the paragraph until it runs to enough lines."},
        {"0xBA400kFitParagraphToMaxLineCountViolationStringKey",
         "The paragraph has ^2 lines; it should have at most ^1."},
        {"0xBA400kRecommendedFitParagraphToMaxLineCountViolationStringKey",
         "Tighten the paragraph until it takes fewer lines."},
        {"0xBA400kFitParagraphToExactLineCountViolationStringKey",
         "The paragraph has ^2 lines; it should have exactly ^1."},
        {"0xBA400kRecommendedFitParagraphToExactLineCountViolationStringKey",
         "Tighten or loosen the paragraph until it takes the wanted number of lines."},
        {"0xBA400kFixParagraphWidowedLineViolationStringKey",
         "The paragraph's last line stands alone at the top of a column."},
        {"0xBA400kFixParagraphOrphenedLineViolationStringKey",
         "The paragraph's first line stands alone at the bottom of a column."},
        {"0xBA400kRecommendedFixWidowsOrOrphansViolationStringKey",
         "Tighten or loosen the text so that the column break leaves at least two lines together."},
        {"0xBA400kFixTableWidowedLineViolationStringKey", "A single row of the table stands alone in a frame."},
        {"0xBA400kRecommendedFixTableWidowsViolationStringKey",
         "Tighten the text before the table, or keep its last rows together."},
        {"0xBA400kFixTableOrphenedLineViolationStringKey", "A single row of the table is left at a frame's end."},
        {"0xBA400kRecommendedFixTableOrphansViolationStringKey",
         "Loosen the text before the table, or keep its first rows together."},
        {"0xBA400kFixTOCWidowedLineViolationStringKey",
         "A contents entry stands alone at the top of a column, away from its group."},
        {"0xBA400kFixTOCOrphenedLineViolationStringKey",
         "A contents entry is left alone at the bottom of a column, away from its group."},
        {"0xBA400kFixIndexWidowedLineViolationStringKey",
         "An index entry stands alone at the top of a column, away from its topic."},
        {"0xBA400kFixIndexOrphenedLineViolationStringKey",
         "An index entry is left alone at the bottom of a column, away from its subentries."},
        {"0xBA400kRecommendedFixTOCIndexNBWidowsViolationStringKey",
         "Tighten the entries before the column break so that the entry joins its group."},
        {"0xBA400kRecommendedFixTOCIndexNBOrphansViolationStringKey",
         "Loosen the entries before the column break so that the entry moves on with its group."},
    };
}

}  // namespace corvane::model
