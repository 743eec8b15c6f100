#pragma once
// A push button under its control name (the objectName tests and language rows find it by).

#include <QPushButton>
#include <QString>

namespace qvx {

inline QPushButton* namedButton(const char* objectName, const QString& caption = QString(),
                                QWidget* parent = nullptr) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

} // namespace qvx
