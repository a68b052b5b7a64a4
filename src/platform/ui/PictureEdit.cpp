#include "platform/ui/PictureEdit.h"

#include "platform/rtl/NumberText.h"
#include "platform/store/Field.h"

namespace kv::ui {

DBPictureEdit::DBPictureEdit(const QString &picture, QWidget *parent) : DBEdit(parent), m_picture(picture)
{
    // The base's first showing ran before the picture was set.
    m_link->refresh();
}

void DBPictureEdit::showField()
{
    const store::Field *f = Field();
    const QString value = f && !f->IsNull() ? rtl::FormatFloat(m_picture, f->AsFloat()) : QString();
    if (value != text())
        setText(value);
}

}  // namespace kv::ui
