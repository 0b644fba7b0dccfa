// Makes a style whose widow and orphan rule steps tracking, fixes the first story with it, shows what was
// changed on each paragraph and takes the changes out again.
var doc = app.documents[0];
var story = doc.stories[0];
var style = doc.fittingStyles.add();
style.name = "Tracking Only";
var rule = style.paragraphWidowOrphanRules.add();
rule.attributes = ["tracking"];
print("found", story.findViolations(style).length);
var fixed = story.fixViolations(style);
for (var i = 0; i < fixed.length; i++)
    print("fixed", fixed[i][0], fixed[i][1] == 1, "\"" + fixed[i][2].contents.substr(0, 20) + "...\"");
var paragraphs = story.paragraphs.toArray();
for (var i = 0; i < paragraphs.length; i++) {
    var changes = paragraphs[i].characterRuleFixChanges;
    if (changes.length > 0) print("paragraph", i, "tracking changed by", changes[0][1]);
}
print("removed", story.removeChanges(), "and found", story.findViolations(style).length, "again");
