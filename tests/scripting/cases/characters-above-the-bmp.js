// Strings cross between the host (UTF-8) and scripts (UTF-16 code units) whole: a character above U+FFFF is
// two code units in a script and four UTF-8 bytes in the document, whichever way it was written.
var doc = app.documents[0];
function codes(s) {
    var out = [];
    for (var i = 0; i < s.length; i++) out.push(s.charCodeAt(i).toString(16));
    return s.length + " [" + out.join(" ") + "]";
}
var a = doc.fittingStyles.add();
a.name = "E😀";
print("literal:", a.name, codes(a.name));
var b = doc.fittingStyles.add();
b.name = "F\ud83d\ude00";
print("escapes:", b.name, codes(b.name), b.name === "F😀");
var c = doc.fittingStyles.add();
c.name = "G\ud83d";
print("lone surrogate:", c.name, codes(c.name));
var d = doc.fittingStyles.add();
d.name = "H\ude00";
print("lone low surrogate:", d.name, codes(d.name));
var e = doc.fittingStyles.add();
e.name = "I\ude00\ud83d";
print("surrogates in reverse:", e.name, codes(e.name));
print("found by name:", doc.fittingStyles.toArray().filter(function (s) { return s.name === "E😀"; }).length);
var text = doc.stories[0].paragraphs[1].contents;
print("story text:", text.replace("\r", ""), codes(text.substr(0, 8)), text.indexOf("😀"), text.lastIndexOf("😀"));
try {
    a.runtRules.add().selectedParagraphStyleLists[0].selectedParagraphStyles.add().name = "Nö 😀";
} catch (e) {
    print("error message:", e.message, codes(e.message.substr(e.message.indexOf("Nö"), 5)));
}
