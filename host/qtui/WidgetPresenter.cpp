#include "qtui/WidgetPresenter.h"

#include "base/PMString.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "qtui/Translated.h"
#include "text/ISwatchList.h"
#include "ui/Failures.h"
#include "ui/IControlView.h"
#include "ui/IDropDownList.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"
#include "ui/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace host::qtui {

using host::ui::WidgetChange;

namespace {

enum class Kind { kContainer, kText, kEdit, kButton, kIconButton, kCheckBox, kRadio, kDropDown, kSlider, kColorView,
                  kColorList, kTree, kScroller };

namespace VK = VirtualKeys;

Kind KindOf(const IControlView* widget) {
    const ClassID cls = GetClass(widget);
    auto is = [cls](ClassID kind) { return ObjectModel::IsClassDerivedFrom(cls, kind); };
    // The most derived kinds first: an edit box is a text, a radio button a check box, an icon button a button.
    if (is(kTextEditBoxWidgetBoss)) return Kind::kEdit;
    if (is(kStaticTextWidgetBoss)) return Kind::kText;
    if (is(kTriStateButtonWidgetBoss)) return Kind::kIconButton;
    if (is(kButtonWidgetBoss)) return Kind::kButton;
    if (is(kRadioButtonWidgetBoss)) return Kind::kRadio;
    if (is(kCheckBoxWidgetBoss)) return Kind::kCheckBox;
    if (is(kDropDownListWidgetBoss)) return Kind::kDropDown;
    if (is(kSliderWidgetBoss)) return Kind::kSlider;
    if (is(kColorViewWidgetBoss)) return Kind::kColorView;
    if (is(kColorListWidgetBoss)) return Kind::kColorList;
    if (is(kTreeViewWidgetBoss)) return Kind::kTree;
    if (is(kScrollPanelWidgetBoss)) return Kind::kScroller;
    return Kind::kContainer;  // panels, groups and the rows of tree views
}

IControlView* ParentOf(const IControlView* widget) {
    InterfacePtr<IWidgetParent> up(widget, IID_IWIDGETPARENT);
    InterfacePtr<IControlView> parent(up ? up->GetParent() : nullptr, IID_ICONTROLVIEW);
    return parent.get();  // the widget's parent holds it
}

int Rounded(PMReal value) { return int(std::lround(value.Get())); }

// How far the widget's parent shows its children scrolled up: a tree view's scroll position, else 0.
int ScrolledUpBy(const IControlView* widget) {
    IControlView* parent = ParentOf(widget);
    if (!parent || KindOf(parent) != Kind::kTree) return 0;
    InterfacePtr<IScrollBarData> scroll(parent, IID_ISCROLLBARDATA);
    return scroll ? Rounded(scroll->GetScrollPosition()) : 0;
}

// A tree view's bar moves by a row of this height for each step of the wheel or an arrow of the bar.
constexpr int kScrollStep = 20;

QString TextOf(const IControlView* widget) {
    InterfacePtr<ITextControlData> data(widget, IID_ITEXTCONTROLDATA);
    return data ? Translated(data->GetString()) : QString();
}

QColor ColorOf(const RGBColor& c) {
    auto part = [](PMReal percent) { return int(std::lround(std::clamp(percent.Get(), 0.0, 100.0) * 2.55)); };
    return QColor(part(c.red), part(c.green), part(c.blue));
}

// Sliders move in this many steps between their ends.
constexpr int kSliderSteps = 1000;

int16 ModifiersOf(Qt::KeyboardModifiers qt) {
    int16 modifiers = ModifierKeys::kNone;
    if (qt & Qt::ControlModifier) modifiers |= ModifierKeys::kCommand;
    if (qt & Qt::ShiftModifier) modifiers |= ModifierKeys::kShift;
    if (qt & Qt::AltModifier) modifiers |= ModifierKeys::kOption;
    if (qt & Qt::MetaModifier) modifiers |= ModifierKeys::kControl;
    return modifiers;
}

// The key the model knows for a Qt key; 0 for one it does not take from a widget.
VirtualKey KeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Up: return VK::kUpArrow;
        case Qt::Key_Down: return VK::kDownArrow;
        case Qt::Key_Left: return VK::kLeftArrow;
        case Qt::Key_Right: return VK::kRightArrow;
        default: return 0;
    }
}

// The row of a tree view that the widget is or lies in; nil outside rows.
IControlView* RowOf(IControlView* widget) {
    for (IPMUnknown* at = widget; at;) {
        if (ObjectModel::IsClassDerivedFrom(GetClass(at), kTreeNodeWidgetBoss)) {
            InterfacePtr<IControlView> row(at, IID_ICONTROLVIEW);
            return row.get();  // its panel holds it
        }
        InterfacePtr<IWidgetParent> up(at, IID_IWIDGETPARENT);
        at = up ? up->GetParent() : nullptr;
    }
    return nullptr;
}

// Whether focus leaving an edit box for this reason is the user leaving the field: a window or a menu taking the
// focus for a while is not.
bool LeavesField(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::NoFocusReason;
}

}  // namespace

// The presenter writing into Qt widgets, for as long as it lives: their signals meanwhile are not the user's.
class WidgetPresenter::Writing final {
public:
    explicit Writing(WidgetPresenter* presenter) : fCount(presenter->fWriting) { ++fCount; }
    ~Writing() { --fCount; }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

private:
    int& fCount;
};

// The mouse and keys on Qt widgets that do not turn them into a click, a text or a choice of their own: sliders
// and the rows of tree views take them from the model's event handlers, as the test driver sends them; every
// widget tells the model that the mouse is over it or has left it (the application cursor follows).
class WidgetPresenter::InputFilter final : public QObject {
public:
    explicit InputFilter(WidgetPresenter* presenter) : fPresenter(presenter) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || fPresenter->fWriting) return false;
        auto* qt = static_cast<QWidget*>(watched);
        IControlView* widget = fPresenter->ModelOf(qt);
        if (!widget) return false;
        InterfacePtr<IControlView> hold(widget, IID_ICONTROLVIEW);  // what the event does may close its panel
        bool taken = false;
        host::ui::RunGuarded([&] { return "Handling the mouse or a key on " + host::ui::DescribeWidget(widget); },
                             [&] { taken = Filter(qt, widget, event); });
        return taken;
    }

private:
    bool Filter(QWidget* qt, IControlView* widget, QEvent* event) {
        namespace Input = host::ui::UserInput;
        const auto at = [&](const QPointF& local) {
            // The Qt widget shows the model widget at its own frame: local points are the frame's.
            const QPointF inModel = qt->mapTo(fPresenter->Find(widget), local);
            const PMRect frame = Input::WindowFrame(widget);
            return PMPoint(frame.Left() + inModel.x(), frame.Top() + inModel.y());
        };
        const bool slider = qobject_cast<QSlider*>(fPresenter->Find(widget)) != nullptr;
        auto* edit = qobject_cast<QLineEdit*>(qt);
        IControlView* row = slider ? nullptr : RowOf(widget);
        if (fPresenter->fDropPress && IsPress(event->type())) return true;
        switch (event->type()) {
            case QEvent::Enter:
                (void)Input::MouseMove(widget, at(QPointF(qt->width() / 2.0, qt->height() / 2.0)));
                return false;
            case QEvent::Leave:
                (void)Input::MouseExit(widget);
                return false;
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::LeftButton) return false;
                if (slider) {
                    (void)Input::MouseDown(widget, at(mouse->position()), ModifiersOf(mouse->modifiers()));
                    qt->setFocus(Qt::MouseFocusReason);
                } else if (row && qt == fPresenter->Find(row)) {
                    (void)Input::MouseDown(row, at(mouse->position()), ModifiersOf(mouse->modifiers()));
                } else if (row && !qobject_cast<QAbstractButton*>(qt) && !qobject_cast<QLineEdit*>(qt)) {
                    (void)Input::MouseDown(row, Middle(row), ModifiersOf(mouse->modifiers()));
                } else {
                    return false;
                }
                fPresenter->Resync(row ? row : widget);
                return true;
            }
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (!slider || !(mouse->buttons() & Qt::LeftButton)) return false;
                (void)Input::MouseDrag(widget, at(mouse->position()));
                fPresenter->Resync(widget);
                return true;
            }
            case QEvent::MouseButtonRelease: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (!slider || mouse->button() != Qt::LeftButton) return false;
                (void)Input::MouseUp(widget, at(mouse->position()), ModifiersOf(mouse->modifiers()));
                fPresenter->Resync(widget);
                return true;
            }
            case QEvent::MouseButtonDblClick:
                if (!row || qobject_cast<QAbstractButton*>(qt) || qobject_cast<QLineEdit*>(qt)) return false;
                (void)Input::DoubleClick(row);
                return true;
            case QEvent::FocusOut:
                // Leaving the field commits what was typed; a refused value keeps the user there, and the press
                // that moved the focus away is dropped as the alert swallowed it.
                if (edit && LeavesField(static_cast<QFocusEvent*>(event)->reason()) &&
                    !Input::LeaveField(fPresenter->ModelOf(QApplication::focusWidget())))
                    fPresenter->StayInField(edit);
                return false;
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (edit && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                    // Return commits the field, and only that: a dialog's default button does not take it too.
                    (void)Input::KeyDown(widget, VirtualKeys::kReturn);
                    fPresenter->Resync(widget);
                    return true;
                }
                if (edit && key->key() == Qt::Key_Escape && Input::TypingIn() == widget) {
                    // Escape drops what was typed into the field; only with nothing typed does a dialog take it
                    // as Cancel.
                    (void)Input::KeyDown(widget, VirtualKeys::kEscape);
                    fPresenter->Resync(widget);
                    return true;
                }
                if (!slider && KindOf(widget) == Kind::kTree && qt == fPresenter->Find(widget) &&
                    (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
                    // The arrows choose the row above or below the selected one, as a click on it does.
                    if (IControlView* next = NextRow(widget, key->key() == Qt::Key_Down ? 1 : -1)) {
                        InterfacePtr<ITreeNodeIDData> node(next, IID_ITREENODEIDDATA);
                        if (node) (void)Input::SelectRow(widget, node->Get());
                        fPresenter->Resync(widget);
                    }
                    return true;
                }
                if (!slider || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
                // The slider's own keys (page up, home) would move it behind the model's back.
                if (KeyOf(key->key())) {
                    (void)Input::KeyDown(widget, KeyOf(key->key()), ModifiersOf(key->modifiers()));
                    fPresenter->Resync(widget);
                }
                return true;
            }
            case QEvent::Wheel:
                if (QScrollBar* bar = slider ? nullptr : fPresenter->TreeBarOf(widget)) {
                    // The tree's bar takes the wheel wherever it turns over the tree, and sets the model's
                    // position.
                    QApplication::sendEvent(bar, event);
                    return true;
                }
                return slider;  // a slider moves only as its handler says
            default:
                return false;
        }
    }

    // The row `step` rows from the first selected one of a tree view (the first row when none is selected); nil
    // past either end.
    static IControlView* NextRow(IControlView* tree, int step) {
        InterfacePtr<ITreeViewController> controller(tree, IID_ITREEVIEWCONTROLLER);
        InterfacePtr<IPanelControlData> rows(tree, IID_IPANELCONTROLDATA);
        if (!controller || !rows || rows->Length() == 0) return nullptr;
        int32 selected = -1;
        for (int32 n = 0; n < rows->Length() && selected < 0; ++n) {
            InterfacePtr<ITreeNodeIDData> node(rows->GetWidget(n), IID_ITREENODEIDDATA);
            if (node && controller->IsSelected(node->Get())) selected = n;
        }
        const int32 next = selected < 0 ? 0 : selected + step;
        return next >= 0 && next < rows->Length() ? rows->GetWidget(next) : nullptr;
    }

    static bool IsPress(QEvent::Type type) {
        return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
               type == QEvent::MouseButtonDblClick;
    }
    static PMPoint Middle(const IControlView* widget) {
        const PMRect f = host::ui::UserInput::WindowFrame(widget);
        return PMPoint((f.Left() + f.Right()) / 2, (f.Top() + f.Bottom()) / 2);
    }

    WidgetPresenter* fPresenter;
};

WidgetPresenter::WidgetPresenter() : fContext(new QObject), fInput(new InputFilter(this)) {
    host::ui::AddListener(this);
}

WidgetPresenter::~WidgetPresenter() {
    host::ui::RemoveListener(this);
    delete fContext;  // drops the connections to the Qt widgets that outlive the presenter
    delete fInput;  // Qt forgets a deleted filter
}

QWidget* WidgetPresenter::Find(const IControlView* widget) const {
    auto found = fWidgets.find(widget);
    return found == fWidgets.end() ? nullptr : found->second.qt;
}

IControlView* WidgetPresenter::ModelOf(const QWidget* widget) const {
    for (; widget; widget = widget->parentWidget()) {
        auto found = fModels.find(widget);
        if (found != fModels.end()) return found->second;
    }
    return nullptr;
}

QWidget* WidgetPresenter::Build(IControlView* root, QWidget* parent) {
    QWidget* qt = Make(root, parent);
    const PMRect frame = root->GetFrame();
    qt->setFixedSize(int(std::lround(frame.Width().Get())), int(std::lround(frame.Height().Get())));
    return qt;
}

QWidget* WidgetPresenter::Make(IControlView* widget, QWidget* parent) {
    QWidget* qt = nullptr;
    QWidget* content = nullptr;
    QScrollBar* bar = nullptr;
    switch (KindOf(widget)) {
    case Kind::kText: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (IControlView* above = ParentOf(widget); above && KindOf(above) == Kind::kScroller) {
            // A text that scrolls is read, whatever its length: it wraps, and can be selected but not edited.
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        qt = label;
        break;
    }
    case Kind::kEdit: {
        auto* edit = new QLineEdit(parent);
        // Each keystroke is one change of the text, as the user made it, not committed until the user leaves the
        // field or presses Return (InputFilter).
        QObject::connect(edit, &QLineEdit::textEdited, fContext, [this, widget](const QString& text) {
            if (fWriting) return;
            Input(widget, "Typing into",
                  [&] { (void)host::ui::UserInput::EditText(widget, PMString(text.toStdString())); });
        });
        qt = edit;
        break;
    }
    case Kind::kButton:
        qt = SendClicks(new QPushButton(parent), widget);
        break;
    case Kind::kIconButton:
        qt = SendClicks(new QToolButton(parent), widget);
        break;
    case Kind::kCheckBox:
    case Kind::kRadio: {
        QAbstractButton* button = KindOf(widget) == Kind::kCheckBox
                                      ? static_cast<QAbstractButton*>(new QCheckBox(parent))
                                      : new QRadioButton(parent);
        button->setAutoExclusive(false);  // the model decides which radio button is on
        qt = SendClicks(button, widget);
        break;
    }
    case Kind::kDropDown:
    case Kind::kColorList: {
        auto* box = new QComboBox(parent);
        const bool swatches = KindOf(widget) == Kind::kColorList;
        QObject::connect(box, &QComboBox::activated, fContext, [this, widget, swatches](int index) {
            if (fWriting) return;
            Input(widget, "A choice in", [&] {
                if (swatches) {
                    InterfacePtr<IColorListControlData> list(widget, IID_ICOLORLISTCONTROLDATA);
                    if (list) (void)host::ui::UserInput::ChooseSwatch(widget, list->GetSwatches().At(index));
                } else {
                    (void)host::ui::UserInput::Choose(widget, index);
                }
            });
        });
        qt = box;
        break;
    }
    case Kind::kSlider: {
        // The mouse and the arrow keys go to the slider's event handler (InputFilter), which sets the value.
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(0, kSliderSteps);
        slider->setFocusPolicy(Qt::ClickFocus);
        qt = slider;
        break;
    }
    case Kind::kColorView: {
        qt = new QWidget(parent);
        qt->setAutoFillBackground(true);
        break;
    }
    case Kind::kTree: {
        // The rows lie in a widget of the tree's height that clips them; the bar beside it sets the position.
        qt = new QWidget(parent);
        qt->setFocusPolicy(Qt::StrongFocus);  // Tab reaches it; the arrows choose a row
        content = new QWidget(qt);
        bar = new QScrollBar(Qt::Vertical, qt);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setSingleStep(kScrollStep);
        bar->hide();
        QObject::connect(bar, &QScrollBar::valueChanged, fContext, [this, widget](int value) {
            if (fWriting) return;
            host::ui::RunGuarded([&] { return "Scrolling " + host::ui::DescribeWidget(widget); },
                                 [&] {
                                     InterfacePtr<IScrollBarData> scroll(widget, IID_ISCROLLBARDATA);
                                     if (scroll) scroll->SetScrollPosition(PMReal(value), kTrue);
                                 });
            ShowScroll(widget);  // where the model kept it
        });
        break;
    }
    case Kind::kScroller: {
        auto* area = new QScrollArea(parent);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(false);
        content = new QWidget;
        area->setWidget(content);
        qt = area;
        break;
    }
    case Kind::kContainer:
        qt = new QWidget(parent);
        break;
    }
    fWidgets[widget] = Presented{qt, InterfacePtr<IControlView>(widget, IID_ICONTROLVIEW), content, bar};
    fModels[qt] = widget;
    qt->installEventFilter(fInput);
    QObject::connect(qt, &QObject::destroyed, fContext, [this, qt, widget] {
        fModels.erase(qt);
        auto found = fWidgets.find(widget);
        if (found != fWidgets.end() && found->second.qt == qt) fWidgets.erase(found);
    });
    Sync(widget, qt, true, WidgetChange::kRedraw);
    if (InterfacePtr<IPanelControlData> children(widget, IID_IPANELCONTROLDATA); children)
        for (int32 n = 0; n < children->Length(); ++n)
            if (IControlView* child = children->GetWidget(n)) Make(child, content ? content : qt);
    if (bar) ShowScroll(widget);
    if (KindOf(widget) == Kind::kScroller) FitScrolled(widget);
    return qt;
}

QWidget* WidgetPresenter::ContentOf(const IControlView* widget) const {
    auto found = fWidgets.find(widget);
    if (found == fWidgets.end()) return nullptr;
    return found->second.content ? found->second.content : found->second.qt;
}

void WidgetPresenter::Place(const IControlView* widget, QWidget* qt) {
    const PMRect f = widget->GetFrame();
    qt->setGeometry(Rounded(f.Left()), Rounded(f.Top()) - ScrolledUpBy(widget), Rounded(f.Width()),
                    Rounded(f.Height()));
}

void WidgetPresenter::ShowScroll(IControlView* tree) {
    auto found = fWidgets.find(tree);
    InterfacePtr<IScrollBarData> scroll(tree, IID_ISCROLLBARDATA);
    if (found == fWidgets.end() || !found->second.bar || !scroll) return;
    QScrollBar* bar = found->second.bar;
    const PMRect f = tree->GetFrame();
    const int width = Rounded(f.Width()), height = Rounded(f.Height());
    const int maximum = int(std::ceil(scroll->GetMaximumScrollPosition().Get()));
    const bool shown = maximum > 0 || scroll->GetScrollBarMode() == IScrollBarData::kAlwaysShown;
    const int extent = shown ? std::min(width, bar->sizeHint().width()) : 0;
    const Writing writing(this);
    bar->setRange(0, maximum);
    bar->setPageStep(std::max(1, height));
    bar->setValue(Rounded(scroll->GetScrollPosition()));
    bar->setGeometry(width - extent, 0, extent, height);
    bar->setVisible(shown);
    found->second.content->setGeometry(0, 0, width - extent, height);
    if (InterfacePtr<IPanelControlData> rows(tree, IID_IPANELCONTROLDATA); rows)
        for (int32 n = 0; n < rows->Length(); ++n)
            if (QWidget* row = Find(rows->GetWidget(n))) Place(rows->GetWidget(n), row);
}

void WidgetPresenter::FitScrolled(IControlView* scroller) {
    auto* area = qobject_cast<QScrollArea*>(Find(scroller));
    InterfacePtr<IPanelControlData> children(scroller, IID_IPANELCONTROLDATA);
    InterfacePtr<IScrollBarData> scroll(scroller, IID_ISCROLLBARDATA);
    if (!area || !area->widget() || !children) return;
    const int32 mode = scroll ? scroll->GetScrollBarMode() : IScrollBarData::kNoScrollBar;
    area->setVerticalScrollBarPolicy(mode == IScrollBarData::kAlwaysShown   ? Qt::ScrollBarAlwaysOn
                                     : mode == IScrollBarData::kShownWhenNeeded ? Qt::ScrollBarAsNeeded
                                                                                : Qt::ScrollBarAlwaysOff);
    // Lays the children out in `width` and answers the bottom of the lowest visible one: a text as tall as its
    // lines wrapped in its frame's width, cut at the area's right edge.
    const auto layOut = [&](int width) {
        int bottom = 0;
        for (int32 n = 0; n < children->Length(); ++n) {
            IControlView* child = children->GetWidget(n);
            QWidget* qt = Find(child);
            if (!qt) continue;
            const PMRect f = child->GetFrame();
            const int left = Rounded(f.Left()), top = Rounded(f.Top());
            const int w = std::max(1, std::min(Rounded(f.Width()), width - left));
            int h = Rounded(f.Height());
            if (auto* label = qobject_cast<QLabel*>(qt); label && label->wordWrap())
                h = std::max(h, label->heightForWidth(w));
            qt->setGeometry(left, top, w, h);
            if (child->IsVisible()) bottom = std::max(bottom, top + h);
        }
        return bottom;
    };
    const PMRect f = scroller->GetFrame();
    const int frame = 2 * area->frameWidth();
    int width = Rounded(f.Width()) - frame;
    const int height = Rounded(f.Height()) - frame;
    int bottom = layOut(width);
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    if (mode == IScrollBarData::kAlwaysShown || (mode == IScrollBarData::kShownWhenNeeded && bottom > height)) {
        width -= bar;
        bottom = layOut(width);
    }
    const Writing writing(this);
    area->widget()->resize(std::max(1, width), std::max(bottom, 1));
}

QScrollBar* WidgetPresenter::TreeBarOf(IControlView* widget) const {
    for (IControlView* at = widget; at; at = ParentOf(at))
        if (auto found = fWidgets.find(at); found != fWidgets.end() && found->second.bar) return found->second.bar;
    return nullptr;
}

QWidget* WidgetPresenter::SendClicks(QAbstractButton* button, IControlView* widget) {
    QObject::connect(button, &QAbstractButton::clicked, fContext, [this, widget] {
        if (fWriting) return;
        Input(widget, "A click on", [&] { (void)host::ui::UserInput::Click(widget); });
    });
    return button;
}

template <class Work>
void WidgetPresenter::Input(IControlView* widget, const char* what, Work&& work) {
    InterfacePtr<IControlView> hold(widget, IID_ICONTROLVIEW);  // the input may close what holds it
    host::ui::RunGuarded([&] { return std::string(what) + " " + host::ui::DescribeWidget(widget); }, work);
    Resync(widget);  // the model may have refused or changed what the user did, or failed half way
}

void WidgetPresenter::StayInField(QWidget* edit) {
    fDropPress = true;
    QTimer::singleShot(0, edit, [this, edit] {
        fDropPress = false;
        edit->setFocus(Qt::OtherFocusReason);
    });
}

void WidgetPresenter::Resync(IControlView* widget) {
    if (QWidget* qt = Find(widget)) Sync(widget, qt, true, WidgetChange::kRedraw);
}

void WidgetPresenter::WidgetChanged(IControlView* widget, WidgetChange what, bool16) {
    QWidget* qt = Find(widget);
    if (!qt) return;
    const bool rows = what == WidgetChange::kItems && !qobject_cast<QComboBox*>(qt);
    if (what == WidgetChange::kChildren || rows)
        SyncChildren(widget, qt);
    if (rows || what == WidgetChange::kSelection) ShowSelectedRows(widget);
    if (what != WidgetChange::kChildren)
        Sync(widget, qt, false, what);
    const bool extent = what == WidgetChange::kChildren || what == WidgetChange::kItems ||
                        what == WidgetChange::kFrame || what == WidgetChange::kVisibility ||
                        what == WidgetChange::kScrollBar || what == WidgetChange::kText;
    if (!extent) return;
    // The room the children take (a text's wrapped lines too) decides how far a tree view scrolls and how tall a
    // scrolling panel's content is.
    for (IControlView* at : {widget, ParentOf(widget)}) {
        if (!at) continue;
        if (KindOf(at) == Kind::kTree) ShowScroll(at);
        if (KindOf(at) == Kind::kScroller) FitScrolled(at);
    }
}

void WidgetPresenter::ShowSelectedRows(IControlView* tree) {
    InterfacePtr<ITreeViewController> controller(tree, IID_ITREEVIEWCONTROLLER);
    InterfacePtr<IPanelControlData> rows(tree, IID_IPANELCONTROLDATA);
    if (!controller || !rows) return;
    for (int32 n = 0; n < rows->Length(); ++n) {
        IControlView* row = rows->GetWidget(n);
        InterfacePtr<ITreeNodeIDData> node(row, IID_ITREENODEIDDATA);
        QWidget* qt = Find(row);
        if (!node || !qt) continue;
        const bool selected = controller->IsSelected(node->Get());
        qt->setAutoFillBackground(selected);
        qt->setBackgroundRole(selected ? QPalette::Highlight : QPalette::Window);
        qt->setForegroundRole(selected ? QPalette::HighlightedText : QPalette::WindowText);
    }
}

void WidgetPresenter::SyncChildren(IControlView* widget, QWidget* qt) {
    InterfacePtr<IPanelControlData> children(widget, IID_IPANELCONTROLDATA);
    if (!children) return;
    QWidget* content = ContentOf(widget);
    if (!content) content = qt;
    // Qt widgets of children that left go; children that came get theirs.
    for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto model = fModels.find(child);
        if (model != fModels.end() && children->GetIndex(model->second) < 0) delete child;
    }
    for (int32 n = 0; n < children->Length(); ++n)
        if (IControlView* child = children->GetWidget(n); child && !Find(child)) Make(child, content)->show();
}

void WidgetPresenter::Sync(IControlView* widget, QWidget* qt, bool everything, WidgetChange what) {
    const Writing writing(this);
    auto asked = [&](WidgetChange change) { return everything || what == change; };
    const bool root = !ModelOf(qt->parentWidget());
    if (asked(WidgetChange::kEnabling)) qt->setEnabled(widget->IsEnabled());
    if (asked(WidgetChange::kFrame) && !root) Place(widget, qt);
    if (asked(WidgetChange::kFrame) && root) {
        const PMRect f = widget->GetFrame();
        qt->setFixedSize(int(std::lround(f.Width().Get())), int(std::lround(f.Height().Get())));
    }
    if (asked(WidgetChange::kVisibility) && !root) qt->setVisible(widget->IsVisible());
    const bool text = asked(WidgetChange::kText), state = asked(WidgetChange::kState);
    if (auto* label = qobject_cast<QLabel*>(qt); label && text) label->setText(TextOf(widget));
    if (auto* edit = qobject_cast<QLineEdit*>(qt); edit && text && edit->text() != TextOf(widget))
        edit->setText(TextOf(widget));
    if (auto* button = qobject_cast<QAbstractButton*>(qt)) {
        if (text) button->setText(TextOf(widget));
        InterfacePtr<ITriStateControlData> tri(widget, IID_ITRISTATECONTROLDATA);
        if (tri && state) {
            if (auto* box = qobject_cast<QCheckBox*>(qt)) {
                box->setTristate(tri->IsUnknown());
                box->setCheckState(tri->IsSelected() ? Qt::Checked
                                                     : tri->IsUnknown() ? Qt::PartiallyChecked : Qt::Unchecked);
            } else {
                button->setCheckable(true);
                button->setChecked(tri->IsSelected());
            }
        }
    }
    if (auto* box = qobject_cast<QComboBox*>(qt);
        box && (asked(WidgetChange::kItems) || asked(WidgetChange::kSelection))) {
        box->clear();
        InterfacePtr<IStringListControlData> items(widget, IID_ISTRINGLISTCONTROLDATA);
        InterfacePtr<IDropDownListController> chooser(widget, IID_IDROPDOWNLISTCONTROLLER);
        InterfacePtr<IColorListControlData> swatches(widget, IID_ICOLORLISTCONTROLDATA);
        if (items) {
            for (int32 n = 0; n < items->Length(); ++n) box->addItem(Translated(items->GetString(n)));
            if (auto* model = qobject_cast<QStandardItemModel*>(box->model()); model && chooser)
                for (int32 n = 0; n < items->Length(); ++n)
                    if (QStandardItem* item = model->item(n)) item->setEnabled(chooser->IsItemEnabled(n));
            box->setCurrentIndex(chooser ? chooser->GetSelected() : -1);
        } else if (swatches) {
            const UIDList& list = swatches->GetSwatches();
            for (int32 n = 0; n < list.Length(); ++n) {
                InterfacePtr<ISwatchInfo> info(list.GetDataBase(), list.At(n), UseDefaultIID());
                QPixmap chip(12, 12);
                const K2Vector<PMReal> rgb = info ? info->GetRGB() : K2Vector<PMReal>();
                chip.fill(rgb.size() >= 3 ? QColor::fromRgbF(float(rgb[0].Get()), float(rgb[1].Get()),
                                                             float(rgb[2].Get()))
                                          : QColor(Qt::black));
                box->addItem(QIcon(chip), info ? Translated(info->GetName()) : QString());
                if (list.At(n) == swatches->GetSelectedSwatchUID()) box->setCurrentIndex(int(n));
            }
        }
    }
    if (auto* slider = qobject_cast<QSlider*>(qt); slider && asked(WidgetChange::kValue)) {
        InterfacePtr<ISliderControlData> data(widget, IID_ISLIDERCONTROLDATA);
        const double span = data ? (data->GetMaximum() - data->GetMinimum()).Get() : 0;
        slider->setValue(span > 0 ? int(std::lround((data->GetValue() - data->GetMinimum()).Get() / span * kSliderSteps))
                                  : 0);
    }
    if (asked(WidgetChange::kColor))
        if (InterfacePtr<IColorViewData> color(widget, IID_ICOLORVIEWDATA); color) {
            QPalette palette = qt->palette();
            palette.setColor(QPalette::Window, ColorOf(color->GetRGBColor(IColorViewData::kFill)));
            qt->setPalette(palette);
        }
    if (what == WidgetChange::kRedraw || everything) qt->update();
}

}  // namespace host::qtui
