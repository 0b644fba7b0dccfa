// Each of the six change-amount properties written on a paragraph, then removed from the paragraph, its story
// or its document: text and story removal take every amount, the document's removal takes the rule-fix
// amounts only.
var doc = app.documents[0];
var story = doc.stories[0];
var kinds = ["characterRuleFixChanges", "paragraphRuleFixChanges", "characterCopyfitChanges",
             "paragraphCopyfitChanges", "characterChanges", "paragraphChanges"];
var removers = {
    paragraph: function () { return story.paragraphs[0].removeChanges(); },
    story: function () { return story.removeChanges(); },
    document: function () { return doc.removeChanges(); }
};
for (var where in removers) {
    for (var k = 0; k < kinds.length; k++) {
        var paragraph = story.paragraphs[0];
        // Tracking on character runs, desired word spacing on paragraphs.
        paragraph[kinds[k]] = [[kinds[k].indexOf("paragraph") == 0 ? 6957 : 6923, 3]];
        var before = JSON.stringify(paragraph[kinds[k]]);
        var removed = removers[where]();
        print(where, kinds[k], before, "->", removed, JSON.stringify(story.paragraphs[0][kinds[k]]));
    }
    story.removeChanges();
}
