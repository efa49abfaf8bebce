#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;

namespace km::ui {

class RoundedButton;

/// The API keys window: one masked field per AI service, filled with the key in use and
/// storing what it holds when it loses the keyboard focus or Return is pressed in it (when it
/// differs from what the field last loaded or stored, so that a key that only lives in the
/// environment is not copied to disk by passing through). A key that cannot be stored is
/// said so in the window, and tried again the next time. Key values are never shown in
/// clear or logged. A top-level window of its own, owned by
/// `owner`, neither modal nor resizable, deleted when closed. Window thread only.
class ApiKeysDialog : public QWidget {
    Q_OBJECT
public:
    explicit ApiKeysDialog(QWidget* owner);

    QLineEdit* claude_entry() const { return m_claude; }
    /// Says why the last key could not be stored; hidden while there is nothing to say.
    QLabel* status_label() const { return m_status; }
    QLineEdit* gemini_entry() const { return m_gemini; }
    RoundedButton* close_button() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyField {
        QLineEdit* entry;
        QString key_name;
        QString stored;
    };

    QLineEdit* add_key_row(const QString& label, const QString& key_name);
    void store(KeyField& field);

    std::vector<KeyField> m_fields;
    QLineEdit* m_claude = nullptr;
    QLineEdit* m_gemini = nullptr;
    QLabel* m_status = nullptr;
    RoundedButton* m_close = nullptr;
};

}  // namespace km::ui
