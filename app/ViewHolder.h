#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

// The plain view that carries an entry's controls at the size it was made with. The menu may make it
// wider; the views centred in it stay in its middle.
class ViewHolder : public QWidget {
    Q_OBJECT
public:
    explicit ViewHolder(QSize size);

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

    // At a frame given from the holder's lower-left corner (x to the right, y upwards).
    void place(QWidget* view, const QRect& frameFromBottom);
    // In the middle, at the view's own size.
    void centre(QWidget* view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void moveToMiddle(QWidget* view) const;

    QSize m_size;
    QList<QPointer<QWidget>> m_centred;
};
