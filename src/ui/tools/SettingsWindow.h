#pragma once
// The settings window: nine on/off options, each click written at once.

#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"

class QListWidget;

namespace qvx {

class SettingsWindow : public MdiChild {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    QString languageFlag() const override { return QStringLiteral("CreateLanguageSettings"); }
    void FormChangeLanguage() override;

protected:
    void FormActivate() override;

private:
    void loadChecks();
    void storeChecks();

    QListWidget* m_options;
    bool m_loading = false;
};

} // namespace qvx
