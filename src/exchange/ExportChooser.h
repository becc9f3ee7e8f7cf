#pragma once

#include "formats/Format.h"
#include "ui/Module.h"

#include <QDialog>
#include <array>

class QRadioButton;

namespace exchange {

// The export's small window: which module to write and in which format. Only the formats the chosen
// module can be written in can be picked; choosing another module moves the format to one it allows.
class ExportChooser : public QDialog {
    Q_OBJECT
public:
    explicit ExportChooser(ui::Module preselected, QWidget* parent = nullptr);

    ui::Module module() const;
    formats::Format format() const;

private:
    void offerFormatsOf(ui::Module module);

    std::array<QRadioButton*, 3> modules_ = {};
    std::array<QRadioButton*, 3> formats_ = {};
};

} // namespace exchange
