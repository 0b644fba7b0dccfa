// Errors say what is wrong, and their stack shows the script's own lines only.
var doc = app.documents[0];
var paragraph = doc.stories[0].paragraphs[0];
function show(label, f) {
    try {
        print(label, "->", f());
    } catch (e) {
        print(label, "->", e.name, e.code, e.message);
    }
}
show("[[6923]]", function () { paragraph.characterCopyfitChanges = [[6923]]; });
show("[[6957, 3], []]", function () { paragraph.paragraphRuleFixChanges = [[6957, 3], []]; });
show("[[6923, 3]] on paragraphs", function () { paragraph.paragraphRuleFixChanges = [[6923, 3]]; });
show("[[6923, 3, 1]]", function () { paragraph.characterCopyfitChanges = [[6923, 3, 1]]; });
show("after the refusals", function () { return JSON.stringify(paragraph.characterCopyfitChanges); });
show("[6923, 3]", function () { paragraph.characterCopyfitChanges = [6923, 3]; });
show("[['a', 3]]", function () { paragraph.characterCopyfitChanges = [["a", 3]]; });
show("[[6923, NaN]]", function () { paragraph.characterCopyfitChanges = [[6923, NaN]]; });
function deeper() {
    doc.fittingStyles[0].stepsFontSize = 0;
}
try {
    deeper();
} catch (e) {
    print("line", e.lineNumber);
    print(e.stack);
}
try {
    doc.fittingStyles[0].noSuchProperty = 1;
} catch (e) {
    print(e.stack);
}
doc.fittingStyles[0].stepsFontSize = -1;
