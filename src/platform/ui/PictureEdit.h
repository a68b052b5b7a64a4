#pragma once
// A data-aware edit that shows a number field through a picture: "#0.0"
// shows 41.6837782340862 as "41.7". It is always read-only: what it shows
// is rounded and must never go back into the field.

#include "platform/ui/DataControls.h"

#include <QString>

namespace kv::ui {

class DBPictureEdit : public DBEdit {
public:
    // `picture` as rtl::FormatFloat takes it.
    explicit DBPictureEdit(const QString &picture, QWidget *parent = nullptr);
    const QString &Picture() const { return m_picture; }

    void showField() override;
    // Never typed into, whatever the field allows.
    void setModifiable(bool) override { setReadOnly(true); }

private:
    QString m_picture;
};

}  // namespace kv::ui
