/*
 * A fixed-size host view for controls that are placed by bottom-left frames or kept centred. Its
 * width may grow while its height stays.
 */
#include "app/ViewHolder.h"

ViewHolder::ViewHolder(QSize size) : m_size(size) {
    setMinimumSize(size);
    setMaximumHeight(size.height());
    resize(size);
}

void ViewHolder::place(QWidget* view, const QRect& frameFromBottom) {
    view->setParent(this);
    // The y axis is flipped using the built height. In a holder 40 high, a frame at y 10 that is
    // 20 high lands with its top at 40 − 10 − 20 = 10.
    view->setGeometry(frameFromBottom.x(), m_size.height() - frameFromBottom.y() - frameFromBottom.height(),
                      frameFromBottom.width(), frameFromBottom.height());
}

void ViewHolder::centre(QWidget* view) {
    view->setParent(this);
    m_centred.append(view);
    moveToMiddle(view);
}

void ViewHolder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* view : m_centred) {
        // A QPointer turns null when its view is deleted, so gaps in the list are skipped.
        if (view)
            moveToMiddle(view);
    }
}

void ViewHolder::moveToMiddle(QWidget* view) const {
    // Integer halves: a 25-wide view in a 100-wide holder sits at x 37.
    view->move((width() - view->width()) / 2, (height() - view->height()) / 2);
}
