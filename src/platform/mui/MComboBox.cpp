/*
 * Implements a drop-down selection control. Its items live in items_, the closed box paints the
 * selected item's text, and a popup ComboList opens on a click. Every public accessor takes the
 * control's Lock, and selection changes go through ShowSelectedText, which copies the current
 * item's text into the title the box paints. The popup reaches the box only through the shared
 * ControlLink, and a choice there ends in PickItem, which updates the selection and notifies.
 * ShowEdit sets editing_, which makes SyncWidget open an in-place editor that reports back through
 * EndEdit.
 */
#include "platform/mui/MComboBox.h"

#include <algorithm>

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/mui/ControlFactory.h"
#include "platform/mui/DrawScale.h"
#include "platform/mui/Painting.h"
#include "platform/mui/PopupPlacement.h"
#include "platform/mui/ScreenMetrics.h"
#include "platform/mui/SkinImages.h"

namespace MUI {

namespace {

// The drop-down list: a popup that reports the row chosen with a click or Enter, and closes
// without a choice on Escape or on a click anywhere outside it.
class ComboList : public QListWidget {
public:
    // A parentless top-level popup: Qt::Popup takes the input while it is open, and
    // WA_DeleteOnClose deletes the list after any close.
    ComboList(std::shared_ptr<ControlLink> link) : QListWidget(nullptr), link_(std::move(link))
    {
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("ComboWnd"));
        // A single click chooses a row.
        connect(this, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { Choose(row(item)); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter picks the highlighted row through the same path as a click.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Choose(currentRow());
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

    // While the popup is open every press reaches it, also one outside it, which comes to the
    // list's frame: the scroll area there lets mouse events pass unhandled, so the popup would
    // stay open.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            // The position is widget-local, so a point outside rect() is a press outside the
            // popup.
            if (!rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                close();
                // Returning true keeps the press from the base class.
                return true;
            }
        }
        return QListWidget::event(event);
    }

private:
    void Choose(int index)
    {
        // Closed before the pick, so IsListOpen is already false when the box's handlers run.
        close();
        ControlLink::Guard control(*link_);
        // The pick is dropped when the link holds no control or one that is not an MComboBox.
        if (auto* box = dynamic_cast<MComboBox*>(control.get())) box->PickItem(index);
    }

    std::shared_ptr<ControlLink> link_;
};

// Below the box, or above it when the screen ends first (PlacePopup): as wide as the box.
// height and the result are in the widgets' coordinates; the placement is made in the
// library's, where the work area is given.
QRect ListPlace(const QWidget* box, int height)
{
    // The box's global widget rectangle, turned back into design coordinates, since GetWorkAreaOf
    // and PlacePopup work there.
    const RECT anchor = FromWidgetRect(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()));
    RECT area{};
    GetWorkAreaOf(anchor, area);
    // The width matches the box and the height is converted from widget pixels to design pixels.
    const RECT r = PlacePopup(anchor, SIZE{RectWidth(anchor), FromWidgetLength(height)}, area);
    return ToWidgetRect(r);
}

}  // namespace

// The default text colour is opaque black in ARGB.
MComboBox::MComboBox() { SetTextColor(0xFF000000); }

int MComboBox::AddItem(std::wstring_view text, int data)
{
    auto lock = Lock();
    const int index = items_.Add(std::wstring(text), data);
    Invalidate();
    return index;
}

int MComboBox::InsertItem(int index, std::wstring_view text, int data)
{
    auto lock = Lock();
    index = items_.Insert(index, std::wstring(text), data);
    Invalidate();
    return index;
}

bool MComboBox::DeleteItem(int index)
{
    auto lock = Lock();
    // The selection is compared before Remove changes the list.
    const bool wasSelected = index == items_.CurSel();
    if (!items_.Remove(index)) return false;
    if (wasSelected) ShowSelectedText();
    Invalidate();
    return true;
}

void MComboBox::DelAllItems()
{
    auto lock = Lock();
    items_.Clear();
    // Refreshes the title from the now empty list.
    ShowSelectedText();
}

int MComboBox::GetItemCount() const
{
    auto lock = Lock();
    return items_.Count();
}

std::wstring MComboBox::GetItemText(int index) const
{
    auto lock = Lock();
    return items_.Text(index);
}

bool MComboBox::SetItemText(int index, std::wstring_view text)
{
    auto lock = Lock();
    if (!items_.SetText(index, std::wstring(text))) return false;
    if (index == items_.CurSel()) ShowSelectedText();
    Invalidate();
    return true;
}

int MComboBox::GetItemData(int index) const
{
    auto lock = Lock();
    return items_.Data(index);
}

bool MComboBox::SetItemData(int index, int data)
{
    auto lock = Lock();
    return items_.SetData(index, data);
}

int MComboBox::SetCurSel(int index)
{
    auto lock = Lock();
    items_.SetCurSel(index);
    ShowSelectedText();
    // Returns what items_ holds after the call, which need not equal the requested index.
    return items_.CurSel();
}

int MComboBox::GetCurSel() const
{
    auto lock = Lock();
    return items_.CurSel();
}

int MComboBox::SelectData(int data)
{
    auto lock = Lock();
    const int index = items_.SelectData(data);
    // The title changes only when some item carries the data.
    if (index >= 0) ShowSelectedText();
    return index;
}

int MComboBox::GetCurData() const
{
    auto lock = Lock();
    return items_.CurData();
}

void MComboBox::SetListItemHeight(int height, int visibleItems)
{
    auto lock = Lock();
    // Clamped so a row is at least 8 design pixels and at least one row shows.
    // SetListItemHeight(0, 0) gives 8 and 1.
    listItemHeight_ = std::max(height, 8);
    listVisibleItems_ = std::max(visibleItems, 1);
}

void MComboBox::SetListColors(ARGB background, ARGB selected)
{
    auto lock = Lock();
    listBackground_ = background;
    listSelected_ = selected;
}

void MComboBox::ShowEdit()
{
    auto lock = Lock();
    editing_ = true;
    // The edit starts from the current title. editing_ makes SyncWidget open the editor and makes
    // Paint skip the text.
    titleEx_ = GetTitle();
    Invalidate();
}

bool MComboBox::IsEditing() const
{
    auto lock = Lock();
    return editing_;
}

std::wstring MComboBox::GetTitleEx() const
{
    auto lock = Lock();
    return titleEx_;
}

void MComboBox::EndEdit(const std::wstring& text)
{
    {
        auto lock = Lock();
        // An EndEdit with no edit open returns without notifying, so a second report of one edit
        // is ignored.
        if (!editing_) return;
        editing_ = false;
        titleEx_ = text;
        Invalidate();
    }
    // Notify sits outside the locked block, so the handler runs without the box's lock held.
    Notify(kNotifyEditEnded, GetCurSel());
}

void MComboBox::PickItem(int index)
{
    bool changed = false;
    {
        auto lock = Lock();
        if (!items_.IsValid(index)) return;
        // changed is what SetCurSel reports. Picking the row already selected notifies only when
        // NotifiesEveryPick holds.
        changed = items_.SetCurSel(index);
        ShowSelectedText();
    }
    if (changed || NotifiesEveryPick()) Notify(kNotifyClick, index);
}

void MComboBox::OpenList()
{
    QWidget* widget = Widget();
    // A list closed a moment ago may still wait for its deletion: it does not count as open.
    if (!widget || IsListOpen()) return;
    // The list gets the box's link, not a pointer to the box.
    auto* list = new ComboList(Link());
    int rows = 0;
    int rowHeight = 30;
    {
        auto lock = Lock();
        const QColor text = ToQColor(GetTextColor());
        for (const auto& item : items_.Items()) {
            auto* row = new QListWidgetItem(ToQString(item.text), list);
            row->setForeground(text);
            // A width of 0 in the size hint leaves the width to the list. The height is one row in
            // widget pixels.
            row->setSizeHint(QSize(0, ToWidgetLength(listItemHeight_)));
        }
        list->setCurrentRow(items_.CurSel());
        list->setFont(ToWidgetFont(MakeFont(GetFont())));
        // The chosen and the pointed-at rows keep the list's own text colour, so they read as
        // well as the others; no focus frame is drawn around a row.
        const QString ink = ToQColor(GetTextColor()).name(QColor::HexArgb);
        // %1 is the list background, %2 the selected-row background, %3 the text colour for every
        // state and %4 a fixed light grey for hover. Colours are given as #AARRGGBB.
        list->setStyleSheet(
            QStringLiteral("QListWidget{background:%1;border:1px solid #d0d0d0;outline:0;}"
                           "QListWidget::item{color:%3;padding-left:8px;}"
                           "QListWidget::item:selected{background:%2;color:%3;}"
                           "QListWidget::item:hover{background:%4;color:%3;}")
                .arg(ToQColor(listBackground_).name(QColor::HexArgb),
                     ToQColor(listSelected_).name(QColor::HexArgb), ink,
                     QColor(0xF2, 0xF2, 0xF2).name()));
        // Visible rows are clamped to 1..listVisibleItems_, so an empty list still gets one row of
        // height. With 12 items and 8 visible, 8 rows show and the list scrolls.
        rows = std::clamp(items_.Count(), 1, listVisibleItems_);
        rowHeight = ToWidgetLength(listItemHeight_);
    }
    // The extra 2 pixels hold the style sheet's 1-pixel border at top and bottom.
    list->setGeometry(ListPlace(widget, rows * rowHeight + 2));
    list_ = list;
    list->show();
}

bool MComboBox::IsListOpen() const { return !list_.isNull() && list_->isVisible(); }

void MComboBox::ShowSelectedText() { MControl::SetTitle(items_.CurText()); }

void MComboBox::SyncWidget(QWidget* widget)
{
    MControl::SyncWidget(widget);
    // The list goes with the box when the box is hidden or disabled.
    if (list_ && (!IsShown() || !IsEnabled())) list_->close();
    // The editor covers the whole box, given in design coordinates from 0,0. InPlaceEdit::Sync
    // scales it to the widget.
    const RECT r = GetRect();
    InPlaceEdit::Sync(editor_, editing_, widget, QRect(0, 0, RectWidth(r), RectHeight(r)),
                      GetTitle(), GetFont(), Link(),
                      [](MControl& control, const std::wstring& text) {
                          // The callback only runs for the control the link holds, so it is cast
                          // back to this box type.
                          static_cast<MComboBox&>(control).EndEdit(text);
                      });
}

void MComboBox::Paint(QPainter& painter)
{
    const RECT r = GetRect();
    const QRect area(0, 0, RectWidth(r), RectHeight(r));
    painter.setRenderHint(QPainter::Antialiasing);
    // A skin picture, when one loads, replaces both the drawn field and the chevron.
    const QImage image = LoadSkinImage(GetImage());
    if (!image.isNull()) {
        DrawStateImage(painter, area, image, GetImageStates(), ButtonState());
    } else if (DrawsField()) {
        QPainterPath field;
        // The half-pixel inset keeps the 1-pixel antialiased border inside the widget.
        field.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.fillPath(field, IsEnabled() ? QColor(255, 255, 255) : QColor(240, 240, 240));
        painter.setPen(QColor(IsHovered() ? 0xA0A0A0 : 0xD0D0D0));
        painter.drawPath(field);
    }
    // The arrow area is the box height, up to 24. The text keeps 10 pixels clear on the left and
    // arrow + 6 on the right, so a 30-high box leaves 30 on the right.
    const int arrow = std::min(area.height(), 24);
    if (image.isNull()) {
        // A small chevron stands in for the picture's arrow.
        const QPointF c(area.right() - arrow / 2.0 - 4, area.center().y() + 1);
        painter.setPen(QPen(ToQColor(GetTextColor()), 1.5));
        painter.drawPolyline(QPolygonF{c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)});
    }
    // While editing, the in-place editor shows the text instead.
    if (editing_) return;
    DrawControlText(painter, area.adjusted(10, 0, -(arrow + 6), 0), GetTitle(), GetFont(),
                    IsEnabled() ? GetTextColor() : 0xFFA0A0A0, GetAlignment(), kVAlignCenter, false,
                    GetStyle());
}

void MComboBox::OnClick(const MouseEvent&)
{
    // No list opens while the in-place editor is open.
    if (IsEditing()) return;
    OpenList();
}

// Repaints so the field border follows IsHovered.
void MComboBox::OnMouseEnter() { Invalidate(); }
void MComboBox::OnMouseLeave() { Invalidate(); }

MUI_REGISTER_CONTROL(MComboBox)

}  // namespace MUI
