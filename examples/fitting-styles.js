// Lists the fitting styles of the first document, makes a new one with wider word spacing and a copy of it.
var doc = app.documents[0];
var styles = doc.fittingStyles;
for (var i = 0; i < styles.length; i++)
    print(i, styles[i].name, "word spacing", styles[i].minimumWordSpacing, "to", styles[i].maximumWordSpacing);
var loose = styles.add();
loose.name = "Loose";
loose.maximumWordSpacing = 25;
var copy = loose.duplicate("Loose Copy");
print("made", loose.name, "and", copy.name, "with word spacing up to", copy.maximumWordSpacing);
