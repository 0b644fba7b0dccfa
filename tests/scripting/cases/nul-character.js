// U+0000 is a character like any other: a name holding it is stored, found, printed and named in a message whole,
// and so is an error the script throws.
var doc = app.documents[0];
var a = doc.fittingStyles.add();
a.name = "A\u0000B";
print("name:", a.name, a.name.length, a.name.charCodeAt(1));
print("found by name:", doc.fittingStyles.toArray().filter(function (s) { return s.name === "A\u0000B"; }).length);
try {
    a.runtRules.add().selectedParagraphStyleLists[0].selectedParagraphStyles.add().name = "N\u0000X";
} catch (e) {
    print("error message:", e.message, e.message.length - e.message.indexOf("N\u0000X"));
}
throw new Error("stops\u0000here");
