#include "qtui/WidgetPresenter.h"

#include "base/PMString.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/ISwatchList.h"
#include "ui/IControlView.h"
#include "ui/IDropDownList.h"
#include "ui/IWidgetData.h"
#include "ui/UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolButton>

#include <cmath>

namespace host::qtui {

using host::ui::WidgetChange;

namespace {

enum class Kind { kContainer, kText, kEdit, kButton, kIconButton, kCheckBox, kRadio, kDropDown, kSlider, kColorView,
                  kColorList };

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
    return Kind::kContainer;  // panels, groups, scrolling panels, tree views and their rows
}

QString Shown(PMString text) {
    text.Translate();
    return QString::fromStdString(text.GetString());
}

QString TextOf(const IControlView* widget) {
    InterfacePtr<ITextControlData> data(widget, IID_ITEXTCONTROLDATA);
    return data ? Shown(data->GetString()) : QString();
}

QColor ColorOf(const RGBColor& c) {
    auto part = [](PMReal percent) { return int(std::lround(std::clamp(percent.Get(), 0.0, 100.0) * 2.55)); };
    return QColor(part(c.red), part(c.green), part(c.blue));
}

// Sliders move in this many steps between their ends.
constexpr int kSliderSteps = 1000;

}  // namespace

WidgetPresenter::WidgetPresenter() : fContext(new QObject) { host::ui::AddListener(this); }

WidgetPresenter::~WidgetPresenter() {
    host::ui::RemoveListener(this);
    delete fContext;  // drops the connections to the Qt widgets that outlive the presenter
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
    switch (KindOf(widget)) {
    case Kind::kText: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        qt = label;
        break;
    }
    case Kind::kEdit: {
        auto* edit = new QLineEdit(parent);
        // Each keystroke is one change of the text, as the user made it.
        QObject::connect(edit, &QLineEdit::textEdited, fContext, [this, widget](const QString& text) {
            if (fWriting) return;
            InterfacePtr<ITextControlData> data(widget, IID_ITEXTCONTROLDATA);
            if (data && host::ui::UserInput::IsReachable(widget)) {
                PMString typed(text.toStdString());
                typed.SetTranslatable(kFalse);
                data->SetString(typed, kTrue, kTrue);
            }
            Resync(widget);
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
            if (swatches) {
                InterfacePtr<IColorListControlData> list(widget, IID_ICOLORLISTCONTROLDATA);
                if (list) (void)host::ui::UserInput::ChooseSwatch(widget, list->GetSwatches().At(index));
            } else {
                (void)host::ui::UserInput::Choose(widget, index);
            }
            Resync(widget);
        });
        qt = box;
        break;
    }
    case Kind::kSlider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(0, kSliderSteps);
        QObject::connect(slider, &QSlider::valueChanged, fContext, [this, widget](int step) {
            if (fWriting) return;
            InterfacePtr<ISliderControlData> data(widget, IID_ISLIDERCONTROLDATA);
            if (data && host::ui::UserInput::IsReachable(widget))
                data->SetValue(data->GetMinimum() + (data->GetMaximum() - data->GetMinimum()) * step / kSliderSteps,
                               kTrue, kTrue);
            Resync(widget);
        });
        qt = slider;
        break;
    }
    case Kind::kColorView: {
        qt = new QWidget(parent);
        qt->setAutoFillBackground(true);
        break;
    }
    case Kind::kContainer:
        qt = new QWidget(parent);
        break;
    }
    fWidgets[widget] = Presented{qt, InterfacePtr<IControlView>(widget, IID_ICONTROLVIEW)};
    fModels[qt] = widget;
    QObject::connect(qt, &QObject::destroyed, fContext, [this, qt, widget] {
        fModels.erase(qt);
        auto found = fWidgets.find(widget);
        if (found != fWidgets.end() && found->second.qt == qt) fWidgets.erase(found);
    });
    Sync(widget, qt, true, WidgetChange::kRedraw);
    if (InterfacePtr<IPanelControlData> children(widget, IID_IPANELCONTROLDATA); children)
        for (int32 n = 0; n < children->Length(); ++n)
            if (IControlView* child = children->GetWidget(n)) Make(child, qt);
    return qt;
}

QWidget* WidgetPresenter::SendClicks(QAbstractButton* button, IControlView* widget) {
    QObject::connect(button, &QAbstractButton::clicked, fContext, [this, widget] {
        if (fWriting) return;
        InterfacePtr<IControlView> hold(widget, IID_ICONTROLVIEW);  // the click may close what holds it
        (void)host::ui::UserInput::Click(widget);
        Resync(widget);
    });
    return button;
}

void WidgetPresenter::Resync(IControlView* widget) {
    if (QWidget* qt = Find(widget)) Sync(widget, qt, true, WidgetChange::kRedraw);
}

void WidgetPresenter::WidgetChanged(IControlView* widget, WidgetChange what, bool16) {
    QWidget* qt = Find(widget);
    if (!qt) return;
    if (what == WidgetChange::kChildren)
        SyncChildren(widget, qt);
    else
        Sync(widget, qt, false, what);
}

void WidgetPresenter::SyncChildren(IControlView* widget, QWidget* qt) {
    InterfacePtr<IPanelControlData> children(widget, IID_IPANELCONTROLDATA);
    if (!children) return;
    // Qt widgets of children that left go; children that came get theirs.
    for (QWidget* child : qt->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto model = fModels.find(child);
        if (model != fModels.end() && children->GetIndex(model->second) < 0) delete child;
    }
    for (int32 n = 0; n < children->Length(); ++n)
        if (IControlView* child = children->GetWidget(n); child && !Find(child)) Make(child, qt)->show();
}

void WidgetPresenter::Sync(IControlView* widget, QWidget* qt, bool everything, WidgetChange what) {
    ++fWriting;
    auto asked = [&](WidgetChange change) { return everything || what == change; };
    const bool root = !fModels.count(qt->parentWidget());
    if (asked(WidgetChange::kEnabling)) qt->setEnabled(widget->IsEnabled());
    if (asked(WidgetChange::kFrame) && !root) {
        const PMRect f = widget->GetFrame();
        qt->setGeometry(int(std::lround(f.Left().Get())), int(std::lround(f.Top().Get())),
                        int(std::lround(f.Width().Get())), int(std::lround(f.Height().Get())));
    }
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
            for (int32 n = 0; n < items->Length(); ++n) box->addItem(Shown(items->GetString(n)));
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
                box->addItem(QIcon(chip), info ? Shown(info->GetName()) : QString());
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
    --fWriting;
}

}  // namespace host::qtui
