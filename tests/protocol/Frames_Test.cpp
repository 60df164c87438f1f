// Request frames: layout, sum, mode byte, reply lengths and every builder's data bytes.
#include "protocol/Controller_Link.h"
#include "protocol/Frames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Test_Folder.h"
#include "common/Test_Link_Observer.h"
#include "data/Calibration.h"
#include "protocol/Protocol_Fixture.h"
#include "protocol/Controller_Link.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Frames_Test : public Protocol_Fixture {
protected:
    Test_Link_Observer observer{link};

    Bytes Armed() const { return Bytes(link.TX_Frame, link.TX_Frame + link.Frame_Length); }

    void SetUp() override
    {
        Protocol_Fixture::SetUp();
        link.Sent_Frame[0] = Mode_Controller;
    }
    void Put_Reply(const Bytes& r)
    {
        std::copy(r.begin(), r.end(), link.RX_Frame);
    }
};

TEST_F(Frames_Test, Probe_Is_Armed_Not_Written_And_Its_Reply_Sets_The_Ident_Length)
{
    link.Sent_Frame[0] = Mode_Loader;   // the probe brings the link back to the controller
    link.Send_Connect();
    EXPECT_EQ(Armed(), (Bytes{0x61, 0x21, 0x21, 0x21, 0xC4}));
    EXPECT_EQ(link.Reply_Length, 4);
    EXPECT_TRUE(link.Frame_Pending);
    EXPECT_TRUE(link.Script_Pause);
    EXPECT_TRUE(link.Link_Timer_Sending.Enabled());
    EXPECT_EQ(link.Link_Timer_Sending.Interval(), 60u);

    link.Sent_Frame[0] = 0x61;
    link.Sent_Frame[1] = 0x21;
    Put_Reply({0x61, 0x21, 45, static_cast<uint8_t>(0x61 + 0x21 + 45)});
    ASSERT_TRUE(link.Reply_Valid(4));
    link.Send_Ident_Request();
    EXPECT_EQ(link.Reply_Length, 48);
    EXPECT_EQ(Armed(), (Bytes{0x61, 0x22, 0x22, 0x22, 0xC7}));

    // The largest data length still gives a reply the buffers hold.
    link.RX_Frame[2] = 255;
    link.Send_Ident_Request();
    EXPECT_EQ(link.Reply_Length, 258);
    EXPECT_TRUE(link.Frame_Pending);
}

TEST_F(Frames_Test, New_Frames_Carry_The_Mode_Byte_Of_The_Last_Sent_Frame)
{
    link.Sent_Frame[0] = Mode_Loader;
    link.Send_Control_0_1();
    EXPECT_EQ(link.TX_Frame[0], Mode_Loader);
    link.Len_Current_Data = 62;
    link.Send_Read_Block_26();
    EXPECT_EQ(link.TX_Frame[0], Mode_Loader);
    EXPECT_EQ(link.Reply_Length, 65);
}

TEST_F(Frames_Test, Requests_After_A_Long_Write_Are_Five_Bytes)
{
    link.Write_Frame_Length = 11;
    Configuration.Car_Number = "AB";
    link.Send_Car_Num();
    ASSERT_EQ(link.Frame_Length, 11);
    link.Send_Car_Num_Request();
    EXPECT_EQ(Armed(), (Bytes{0x61, 0x2D, 0x08, 0x08, 0x9E}));
    link.Send_Car_Num();
    link.Len_Configuration = 100;
    link.Send_Read_Block_27();
    EXPECT_EQ(Armed(), (Bytes{0x61, 0x27, 0x27, 0x27, 0xD6}));
    EXPECT_EQ(link.Reply_Length, 103);
}

TEST_F(Frames_Test, Reply_Is_Judged_Against_The_Sent_Frame)
{
    link.Sent_Frame[1] = 0x2D;
    link.Reply_Length = 11;
    Bytes r{0x61, 0x2D, 'K', 'A', '1', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    r.push_back(Frame_Sum(r.data(), r.size() + 1));
    Put_Reply(r);
    link.TX_Frame[1] = 0x26;   // the next frame is already being built
    EXPECT_TRUE(link.Reply_Valid(11));
    EXPECT_FALSE(link.Reply_Valid(10));                 // short
    link.RX_Frame[10] ^= 1;
    EXPECT_FALSE(link.Reply_Valid(11));                 // wrong sum
    link.RX_Frame[10] ^= 1;
    link.RX_Frame[1] = 0x2E;
    link.RX_Frame[10] = Frame_Sum(link.RX_Frame, 11);
    EXPECT_FALSE(link.Reply_Valid(11));                 // correct sum, other command
    link.Reply_Length = 2;
    EXPECT_FALSE(link.Reply_Valid(2));                  // no reply is shorter than 3
}

TEST_F(Frames_Test, Gas_Forcing_Bits_Follow_Buttons_And_Injector_Count)
{
    bool down[9] = {false, true, true, true, true, true, true, true, true};
    observer.On_Gas_Fors_Down = [&](int k) { return down[k]; };
    Configuration.GI_Num = 6;
    link.Send_Gas_Fors();
    EXPECT_EQ(Armed(), (Bytes{0x61, 0x23, 0x34, 0xF4, static_cast<uint8_t>(0x61 + 0x23 + 0x34 + 0xF4)}));
    EXPECT_EQ(link.Reply_Length, 3);
    EXPECT_TRUE(link.Request_State.New_Frame());

    // A button the window shows up has no bit, though its injector is there.
    down[3] = down[6] = false;
    link.Send_Gas_Fors();
    EXPECT_EQ(link.TX_Frame[2], 0x14);
    EXPECT_EQ(link.TX_Frame[3], 0xB4);
    down[3] = down[6] = true;

    Configuration.GI_Num = 2;
    link.Send_Gas_Fors();
    EXPECT_EQ(link.TX_Frame[2], 0x04);
    EXPECT_EQ(link.TX_Frame[3], 0x34);

    // Button 1 counts even with no injectors configured; 7 and 8 have no bit.
    Configuration.GI_Num = 0;
    for (int k = 2; k <= 6; ++k) down[k] = false;
    link.Send_Gas_Fors();
    EXPECT_EQ(link.TX_Frame[2], 0x04);
    EXPECT_EQ(link.TX_Frame[3], 0x14);
}

TEST_F(Frames_Test, Work_Mode_Request_Cycles_Petrol_Automatic_Gas)
{
    const std::pair<uint8_t, uint8_t> cycle[] = {{1, 2}, {2, 4}, {4, 1}};
    for (auto [now, next] : cycle) {
        link.Work_Mode = now;
        link.Send_Work_Mode();
        EXPECT_EQ(link.TX_Frame[2], 0);
        EXPECT_EQ(link.TX_Frame[3], next) << "from mode " << int(now);
    }
    link.Error_Control_Word = 0x1234;
    link.Send_Error_Control();
    EXPECT_EQ(Armed(), (Bytes{0x61, 0x24, 0x12, 0x34, static_cast<uint8_t>(0x61 + 0x24 + 0x12 + 0x34)}));
}

TEST_F(Frames_Test, Car_Number_Is_Padded_To_Eight_Bytes)
{
    link.Set_Write_Length_Car_Num();
    Configuration.Car_Number = "K7B";
    link.Send_Car_Num();
    ASSERT_EQ(link.Frame_Length, 11);
    EXPECT_EQ(Bytes(link.TX_Frame + 1, link.TX_Frame + 10),
              (Bytes{0x35, 'K', '7', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(link.TX_Frame[10], Frame_Sum(link.TX_Frame, 11));

    Configuration.Car_Number = "";
    link.Send_Car_Num();
    EXPECT_EQ(Bytes(link.TX_Frame + 2, link.TX_Frame + 10), Bytes(8, 0xFF));

    Configuration.Car_Number = "ABCDEFGHIJ";   // never more than 8 bytes
    link.Send_Car_Num();
    EXPECT_EQ(Bytes(link.TX_Frame + 2, link.TX_Frame + 10), (Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));
    EXPECT_EQ(link.TX_Frame[10], Frame_Sum(link.TX_Frame, 11));
}

TEST_F(Frames_Test, List_And_Calibration_Write_Lengths)
{
    // The lists follow the model: the VAC input adds the letters 's', 't' and the VAC curve.
    struct Row {
        int32_t Version;
        int CFG_Length, CLB_1_Length, CLB_2_Length;
    };
    int page_guard_refreshes = 0;
    observer.On_Page_Guard_Refresh = [&] { ++page_guard_refreshes; };
    for (const Row& row : {Row{206, 153, 116, 171}, Row{207, 159, 116, 226}}) {
        SCOPED_TRACE(row.Version);
        link.Program_Version_Code = row.Version;
        page_guard_refreshes = 0;
        link.Prepare_CFG_Write();
        EXPECT_EQ(link.Write_Frame_Length, row.CFG_Length);
        EXPECT_EQ(page_guard_refreshes, 1);   // the page is going out
        link.Prepare_CLB_Write_1();
        EXPECT_EQ(link.Write_Frame_Length, row.CLB_1_Length);
        link.Prepare_CLB_Write_2();
        EXPECT_EQ(link.Write_Frame_Length, row.CLB_2_Length);
    }

    // The list frame goes out with the announced length and the packed curves, their
    // slopes computed from the points as they are now.
    link.CLB_Codec_Init();
    CLB_TPS1.K.fill(99.0);
    link.Send_CLB_Block_2();
    EXPECT_NE(CLB_TPS1.K[1], 99.0);
    EXPECT_EQ(link.Frame_Length, 226);
    EXPECT_EQ(link.TX_Frame[1], 0x31);
    EXPECT_EQ(link.TX_Frame[2], 0x83);
    EXPECT_EQ(link.TX_Frame[2 + 55], 0x84);
    EXPECT_EQ(link.TX_Frame[225], Frame_Sum(link.TX_Frame, 226));
    EXPECT_EQ(link.Reply_Length, 3);
}

TEST_F(Frames_Test, Table_Chunks_Never_Pass_The_Image)
{
    link.RPM_Tab_Image_Length = 110;
    // Position in the image, then the write's length, the bytes asked for and the reply's length.
    struct Row { uint16_t Position; int Write_Length, Asked, Reply_Length; };
    for (const Row& R : {Row{10, 67, 64, 67} /* 100 left */, Row{100, 13, 10, 13} /* 10 left */}) {
        link.RPM_Tab_Position = R.Position;
        link.Set_Write_Length_RPM_Chunk();
        EXPECT_EQ(link.Write_Frame_Length, R.Write_Length) << R.Position;
        link.Send_RPM_Tab_Chunk_Request();
        EXPECT_EQ(link.TX_Frame[2], R.Asked) << R.Position;
        EXPECT_EQ(link.Reply_Length, R.Reply_Length) << R.Position;
    }

    link.RPM_Tab_Position = 200;    // past the end: nothing more is asked for
    link.Send_RPM_Tab_Chunk_Request();
    EXPECT_EQ(link.TX_Frame[2], 0);
    EXPECT_EQ(link.Reply_Length, 3);

    // Writing: the chunk takes the next image bytes and advances the position.
    for (int i = 0; i < 110; ++i) link.RPM_Tab_Image[i] = static_cast<uint8_t>(i);
    link.RPM_Tab_Position = 100;
    link.Set_Write_Length_RPM_Chunk();
    link.Send_RPM_Tab_Chunk();
    EXPECT_EQ(link.Frame_Length, 13);
    EXPECT_EQ(link.TX_Frame[1], 0x33);
    EXPECT_EQ(link.TX_Frame[2], 100);
    EXPECT_EQ(link.TX_Frame[11], 109);
    EXPECT_EQ(link.RPM_Tab_Position, 110);
    EXPECT_TRUE(link.RPM_Tab_Transfer_Done());

    // Reading: a reply's data lands at the position; the image never overflows.
    link.RPM_Tab_Cols = 13;
    link.RPM_Tab_Rows = 24;
    link.RPM_Tab_Transfer_Start();
    EXPECT_EQ(link.RPM_Tab_Image_Length, 362);
    link.RPM_Tab_Position = RPM_Tab_Image_Size - 2;
    link.Reply_Length = 67;
    link.RX_Frame[2] = 0xAA;
    link.RX_Frame[3] = 0xBB;
    link.RPM_Tab_Frame_To_Image();
    EXPECT_EQ(link.RPM_Tab_Image[RPM_Tab_Image_Size - 1], 0xBB);
    EXPECT_TRUE(link.RPM_Tab_Transfer_Done());
}

TEST_F(Frames_Test, Service_Time_Frame_And_Transmission_Status)
{
    link.Send_Write_Announce();   // queues the transmission text
    EXPECT_EQ(link.Status_Queue.Count, 1);
    link.Write_Frame_Length = 9;
    Configuration.Service_Time = 250;
    link.Send_Service_Time();
    EXPECT_EQ(Armed(), (Bytes{0x61, 0x36, 0x00, 0xFA, 0x00, 0x00, 0x3A, 0x98,
                              Frame_Sum(link.TX_Frame, 9)}));
    EXPECT_EQ(link.Status_Queue.Count, 0);
}

TEST_F(Frames_Test, Announce_Carries_The_Write_Length)
{
    link.Write_Frame_Length = 153;
    link.Send_Write_Announce();
    EXPECT_EQ(Armed(), (Bytes{0x61, 0x25, 0x25, 153, static_cast<uint8_t>(0x61 + 0x25 + 0x25 + 153)}));
    EXPECT_EQ(link.Reply_Length, 3);
}

TEST_F(Frames_Test, Password_Block_Is_Text_Then_Info_Padded_To_64)
{
    link.Password_Write_Block = Password_Block_Build("1234", std::string(70, 'i'));   // cut at 64
    link.Set_Write_Length_Password();
    link.Send_Password();
    ASSERT_EQ(link.Frame_Length, 67);
    EXPECT_EQ(Bytes(link.TX_Frame + 2, link.TX_Frame + 10), (Bytes{'1', '2', '3', '4', 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(link.TX_Frame[10], 'i');
    EXPECT_EQ(link.TX_Frame[65], 'i');
    EXPECT_EQ(link.TX_Frame[66], Frame_Sum(link.TX_Frame, 67));
}

TEST_F(Frames_Test, Live_Read_Saves_The_Car_File_After_A_Frame_Changed_The_Controller)
{
    // The car file is due: the page names the file of the car number the controller gave
    // in this connection, and the page's curves are the controller's.
    const Test_Folder folder("frames");
    Settings.CFG_File_Path = folder.Path();
    Settings.CFG_File_Name = "K7B.cfg";
    Configuration.Car_Number = "K7B";
    link.CFG_File_Named = true;
    link.Request_State.Car_Number_Was_Read();
    for (int i = 0; i < CLB_Curve_Count; ++i) {
        const CLB_Curve& curve = CLB_Curve_Of(static_cast<CLB_Curve_Id>(i));
        link.Request_State.Curve_Read(static_cast<size_t>(i), Curve_Held{curve.In, curve.Out, true});
    }
    // Whether the last read saved the file (taken away again for the next step).
    const std::string car_file = folder / "K7B.cfg";
    const auto saved = [&] { return std::filesystem::remove(car_file); };
    bool held = false;
    observer.On_Auto_Save_Held = [&] { return held; };

    link.Send_Read_Block_26();
    EXPECT_FALSE(saved());
    link.Send_Control_0_2();   // any frame started with Begin_Frame
    link.Send_Read_Block_26();
    EXPECT_TRUE(saved());
    link.Send_Read_Block_26();
    EXPECT_FALSE(saved());
    // A read of the table alone brings nothing for the file; a read of the configuration does.
    link.Send_RPM_Tab_Size_Request();
    link.Send_Read_Block_26();
    EXPECT_FALSE(saved());
    link.Send_Read_Block_27();
    link.Send_Read_Block_26();
    EXPECT_TRUE(saved());
    // While the window holds the save it waits; it comes at the first read after.
    held = true;
    link.Send_Control_0_2();
    link.Send_Read_Block_26();
    EXPECT_FALSE(saved());
    held = false;
    link.Send_Read_Block_26();
    EXPECT_TRUE(saved());
    link.CFG_File_Named = false;
    link.Send_Control_0_2();
    link.Send_Read_Block_26();
    EXPECT_FALSE(saved());
}

TEST_F(Frames_Test, Time_Out_And_Watchdog_Behaviour_By_Command)
{
    EXPECT_EQ(Timeout_Step_Back(0x61, 0x25), 1);
    EXPECT_EQ(Timeout_Step_Back(0x61, 0x2F), 2);
    EXPECT_EQ(Timeout_Step_Back(0x61, 0x30), 2);
    EXPECT_EQ(Timeout_Step_Back(0x61, 0x31), 0);
    EXPECT_EQ(Timeout_Step_Back(0x61, 0x35), 0);   // a short write is sent again on its own
    EXPECT_EQ(Timeout_Step_Back(0xF1, 0x25), 0);
    EXPECT_EQ(Watchdog_Message_Key(0x61, 0x25), "Error_Data_Transmitt");
    EXPECT_EQ(Watchdog_Message_Key(0x61, 0x26), "");
    EXPECT_EQ(Watchdog_Message_Key(0x61, 't'), "Error_CFG_Transmitt");
    EXPECT_EQ(Watchdog_Message_Key(0x61, 0x2D), "Error_CFG_Receiv");
    EXPECT_EQ(Watchdog_Message_Key(0x61, 0x28), "Error_CLB_Receiv");
    EXPECT_EQ(Watchdog_Message_Key(0x61, 0x29), "");
    EXPECT_EQ(Watchdog_Message_Key(0xF1, 0x23), "");
}

TEST_F(Frames_Test, Probe_Advances_The_Port_Search)
{
    bool searching = true;
    int switches = 0;
    observer.On_Port_Search_On = [&] { return searching; };
    observer.On_Open_Next_Port = [&] { ++switches; };
    link.Send_Connect();
    link.Send_Connect();
    EXPECT_EQ(switches, 0);
    link.Send_Connect();   // the third unanswered probe asks for the next port
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(link.Probe_Count, 0);
    searching = false;
    for (int i = 0; i < 5; ++i) link.Send_Connect();
    EXPECT_EQ(switches, 1);
}

}  // namespace
